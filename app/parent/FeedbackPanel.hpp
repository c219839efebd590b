#pragma once

#include <optional>
#include <vector>

#include "app/parent/FeedbackData.hpp"
#include "app/ui/UIPanel.hpp"
#include "engine/core/Template.hpp"

namespace wobblo {

class Option;

// The question page of the feedback form: the question and one row per answer.
class FeedbackPanel : public UIPanel {
public:
    engine::Template OptionTemplate;
    engine::Ref<engine::SceneObject> OptionsContainer;
    engine::Ref<engine::Text> QuestionText;
    std::vector<engine::Ref<Option>> Options;

    // "question" holds the GameData::FeedbackQuestion to show.
    void SetBasicData(const std::map<std::string, std::any>& data) override;
    void Clean();
    // Hands the ticked answers and the typed one to the form.
    void OnSubmit();

private:
    std::optional<GameData::FeedbackQuestion> _currentQuestion;
};

}  // namespace wobblo
