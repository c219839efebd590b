#include "app/parent/UIRatingProcessController.hpp"

#include "app/core/MetaGameSettings.hpp"
#include "app/parent/ParentalLockSystem.hpp"
#include "app/ui/UIPopupBox.hpp"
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
    store.SetInt(FlagKey(), 1);
    store.Save();
    ShowPanel();
}

void UIRatingProcessController::ShowPanel() {
    UIPopupBox* dialog = UIPopupBox::Instance();
    if (dialog == nullptr) return;
    engine::Ref<UIRatingProcessController> self(this);
    dialog->SetDataYesNo(
        "Happy with our App?",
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

// This prompt may meet a child first, so the store page waits for a grown-up like every link out.
void UIRatingProcessController::OnClickRateUs() {
    ParentalLockSystem::PassGate([] { engine::Application::OpenURL(MetaGameSettings::MarketUrl()); });
}

void UIRatingProcessController::ShowMeLater() {
    if (UIPopupBox* dialog = UIPopupBox::Instance()) dialog->OnClose();
}

}  // namespace wobblo
