#pragma once

#include <map>
#include <sstream>
#include <string>

#include "app/parent/ParentalLockSystem.hpp"
#include "app/ui/UiTestSupport.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

namespace testsupport {

// The gate's question read off the screen as a grown-up reads it: "Four, One, Seven" is "417".
inline std::string AnswerOnScreen(const wobblo::ParentalLockSystem& gate) {
    static const std::map<std::string, char> digits = {{"One", '1'}, {"Two", '2'},   {"Three", '3'},
                                                      {"Four", '4'}, {"Five", '5'},  {"Six", '6'},
                                                      {"Seven", '7'}, {"Eight", '8'}, {"Nine", '9'}};
    std::string answer;
    std::stringstream words(gate.NumberDisplay->GetText());
    for (std::string word; std::getline(words, word, ',');) {
        word.erase(0, word.find_first_not_of(' '));
        auto found = digits.find(word);
        answer += found != digits.end() ? found->second : '?';
    }
    return answer;
}

// Taps the keypad's button labelled with each digit of `digits`, as a finger would.
inline void TypeOnKeypad(wobblo::ParentalLockSystem& gate, const std::string& digits) {
    for (char digit : digits) {
        for (auto& button : gate.DigitButtons) {
            auto* label = button->GetSceneObject().GetComponentInChildren<engine::Text>();
            if (label != nullptr && label->GetText() == std::string(1, digit) && button->IsInteractable()) {
                button->onClick.Invoke();
                break;
            }
        }
    }
}

// The gate under its holder, on a seeded question source.
class GateTest : public AppUiTest {
protected:
    GateTest() { wobblo::ParentalLockSystem::QuestionSource().seed(1234); }

    wobblo::ParentalLockSystem& Gate() {
        wobblo::ParentalLockSystem* gate = wobblo::ParentalLockSystem::Instance();
        EXPECT_NE(gate, nullptr);
        return *gate;
    }
};

}  // namespace testsupport
