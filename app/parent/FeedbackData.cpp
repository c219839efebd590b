/*
 * Stores a parent's answer in a question and turns the question into report text.
 */
#include "app/parent/FeedbackData.hpp"

namespace wobblo::GameData {

void FeedbackQuestion::SelectAnswer(std::vector<int> selectedIndeces, const std::string& other) {
    SelectedAnswers = std::move(selectedIndeces);
    // The typed text replaces the last option even when that option is not ticked.
    if (!Options.empty()) Options.back() = other;
}

std::string FeedbackQuestion::GetFormattedResponse() const {
    std::string text = Question + "\n";
    for (int index : SelectedAnswers) {
        if (index >= 0 && static_cast<std::size_t>(index) < Options.size()) text += "  - " + Options[index] + " \n";
    }
    return text;
}

}  // namespace wobblo::GameData
