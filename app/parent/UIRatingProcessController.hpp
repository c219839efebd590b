#pragma once

#include <string>

#include "engine/core/Component.hpp"

namespace wobblo {

// Asks "Happy with our App?" once per installation, on the first start of its scene, and opens
// the app's store page on Yes. Whatever the answer, the question does not come back.
class UIRatingProcessController : public engine::Component {
public:
    // The preference-store key of the one-shot flag (setting "rating_prompt_key").
    static std::string FlagKey();

    void ShowPanel();
    void RateUs();
    void OnClickRateUs();
    void ShowMeLater();

protected:
    void Start() override;
};

}  // namespace wobblo
