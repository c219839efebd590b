/*
 * Shows one feedback question with a row per option and collects the ticked rows into an answer.
 * SetBasicData keeps its own copy of the question, and OnSubmit writes the answer into that copy
 * before handing it to the form.
 */
#include "app/parent/FeedbackPanel.hpp"

#include "app/localization/LocalizedText.hpp"
#include "app/core/ComponentExtensions.hpp"
#include "app/parent/FeedbackSystem.hpp"
#include "app/parent/Option.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"

namespace wobblo {

void FeedbackPanel::SetBasicData(const std::map<std::string, std::any>& data) {
    _currentQuestion.reset();
    if (auto found = data.find("question"); found != data.end()) {
        // The pointer form of any_cast gives null for another type instead of throwing, so the
        // page then stays without a question.
        if (const auto* question = std::any_cast<GameData::FeedbackQuestion>(&found->second)) _currentQuestion = *question;
    }
    // Comes before the check below, so the rows of an earlier question vanish even when no new one
    // arrived.
    Clean();
    if (!_currentQuestion) return;
    if (QuestionText) QuestionText->SetText(TrEnglish(_currentQuestion->Question));
    if (!OptionsContainer) return;
    const auto& options = _currentQuestion->Options;
    for (std::size_t i = 0; i < options.size(); ++i) {
        engine::SceneObject* row = ComponentExtensions::AddChild(OptionsContainer.Get(), &OptionTemplate);
        Option* option = row != nullptr ? row->GetComponent<Option>() : nullptr;
        if (option == nullptr) continue;
        const auto& selected = _currentQuestion->SelectedAnswers;
        const bool isSelected = std::find(selected.begin(), selected.end(), static_cast<int>(i)) != selected.end();
        // The third argument marks the last option: of four, i = 3 gives 3 + 1 == 4.
        option->SetData(options[i].empty() ? options[i] : TrEnglish(options[i]), i + 1 == options.size(), static_cast<int>(i), isSelected);
        Options.emplace_back(option);
    }
}

void FeedbackPanel::Clean() {
    if (OptionsContainer) ComponentExtensions::DestroyChildren(OptionsContainer.Get());
    Options.clear();
}

void FeedbackPanel::OnSubmit() {
    if (!_currentQuestion) return;
    std::vector<int> selected;
    std::string other;
    for (engine::Ref<Option>& option : Options) {
        if (!option) continue;
        // The row's own index is used, because a row that could not be built is missing from
        // Options and shifts the positions.
        if (option->SelectToggle && option->SelectToggle->IsOn()) selected.push_back(option->OptionIndex);
    }
    if (!Options.empty() && Options.back()) other = Options.back()->GetCustomResponse();
    _currentQuestion->SelectAnswer(std::move(selected), other);
    if (FeedbackSystem* form = FeedbackSystem::Instance()) form->SetAnswers(*_currentQuestion);
}

}  // namespace wobblo
