#pragma once

#include <string>

#include "engine/core/Component.hpp"

namespace wobblo {

// Asks "Happy with our App?" once per installation, on the first frame its object is live, and
// opens the app's store page on Yes. Whatever the answer, the question does not come back.
class UIRatingProcessController : public engine::Component {
public:
    // The preference-store key of the one-shot flag (setting "rating_prompt_key").
    static std::string FlagKey();

    // Set by scene data where only a grown-up can reach the controller (a screen behind the
    // parental gate): the store page then opens at once instead of asking for the gate again.
    bool BehindParentalGate = false;

    void ShowPanel();
    void RateUs();
    void OnClickRateUs();
    void ShowMeLater();

protected:
    void Start() override;
};

}  // namespace wobblo
