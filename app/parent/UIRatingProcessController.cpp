#include "app/parent/UIRatingProcessController.hpp"

#include "app/localization/LocalizedText.hpp"
#include "app/core/MetaGameSettings.hpp"
#include "app/parent/ParentalLockSystem.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/storage/PreferenceStore.hpp"

namespace wobblo {

std::string UIRatingProcessController::FlagKey() {
    return engine::Settings::GetString("rating_prompt_key", "RatingPromptShown");
}

void UIRatingProcessController::Start() {
    engine::PreferenceStore& store = engine::PreferenceStore::Default();
    if (store.HasKey(FlagKey())) return;
    // The dialog box is single: taking it over would drop the question a grown-up is answering.
    // The flag stays unset, so the prompt comes at a later start instead.
    UIPopupBox* dialog = UIPopupBox::Instance();
    if (dialog != nullptr && (dialog->IsPanelActive || dialog->GetCanvasGroup()->alpha > 0)) {
        engine::Log::Info("Rating prompt postponed: another question is open");
        return;
    }
    store.SetInt(FlagKey(), 1);
    store.Save();
    ShowPanel();
}

void UIRatingProcessController::ShowPanel() {
    UIPopupBox* dialog = UIPopupBox::Instance();
    if (dialog == nullptr) return;
    engine::Ref<UIRatingProcessController> self(this);
    dialog->SetDataYesNo(
        Tr("HappyWithApp"),
        [self] {
            if (self) self->RateUs();
        },
        [self] {
            if (self) self->ShowMeLater();
        },
        EDialogBoxSizes::Medium_Landscape, true);
}

void UIRatingProcessController::RateUs() {
    if (UIPopupBox* dialog = UIPopupBox::Instance()) dialog->OnClose();
    OnClickRateUs();
}

// Placed where a child may meet it, the store page waits for a grown-up like every link out.
void UIRatingProcessController::OnClickRateUs() {
    if (BehindParentalGate) {
        engine::Application::OpenURL(MetaGameSettings::MarketUrl());
        return;
    }
    ParentalLockSystem::PassGate([] { engine::Application::OpenURL(MetaGameSettings::MarketUrl()); });
}

void UIRatingProcessController::ShowMeLater() {
    if (UIPopupBox* dialog = UIPopupBox::Instance()) dialog->OnClose();
}

}  // namespace wobblo
