#pragma once

#include <string>
#include <vector>

namespace wobblo::GameData {

// One multiple-choice question of the feedback form; its text is its identity. The last option
// is the parent's own answer, typed in.
struct FeedbackQuestion {
    std::string Question;
    std::vector<std::string> Options;
    std::vector<int> SelectedAnswers;

    void SelectAnswer(std::vector<int> selectedIndeces, const std::string& other);
    // The question, then one "  - answer \n" line per ticked option in the order they were taken.
    std::string GetFormattedResponse() const;
};

struct FeedbackData {
    int Rating = 0;
    std::vector<FeedbackQuestion> Questions;
    std::string SenderEmailID;
    std::string SenderMessage;
};

}  // namespace wobblo::GameData
