/*
 * Runs a settings page whose switches and statistics are drawn from the live save record. Start
 * draws them, wires four of the buttons and subscribes to text loads, and OnDestroy ends that
 * subscription. A click on the music or sound switch flips the record, saves it and starts an
 * audio fetch behind the shared loader, after which the switches are redrawn from the record.
 * Erasing, feedback and the questions page first ask through the shared dialog box and act only in
 * its answer callbacks. The outside links end in OpenLink.
 */
#include "app/parent/SettingsUI.hpp"

#include <cstdio>

#include "app/colouring/PictureSaveStatus.hpp"
#include "app/content/ConfigManager.hpp"
#include "app/content/FileManager.hpp"
#include "app/core/MetaGameSettings.hpp"
#include "app/localization/LocalizationUI.hpp"
#include "app/localization/LocalizedText.hpp"
#include "app/parent/FeedbackSystem.hpp"
#include "app/parent/ParentalLockSystem.hpp"
#include "app/parent/SettingsItem.hpp"
#include "app/parent/SettingsStats.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/ui/UILoader.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "app/ui/UIToastNotification.hpp"
#include "app/ui/UIViewController.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Application.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo {

namespace {

// The fallback is used when the key has no text in the loaded language data.
std::string Localized(std::string_view key, const char* fallback) {
    return LocalizedText::GetLocalizedText(key).value_or(fallback);
}

// A button that is missing or carries no SettingsItem is passed over, so a scene may leave
// switches out.
void Reflect(engine::Ref<engine::Button>& button, bool isOn) {
    if (!button) return;
    if (auto* item = button->GetSceneObject().GetComponent<SettingsItem>()) {
        item->isOn = isOn;
        item->OnValueChange();
    }
}

// Earlier listeners are dropped first, so a click acts once. Two flips from one click would leave
// a switch where it began.
void Wire(engine::Ref<engine::Button>& button, std::function<void()> click) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(click));
}

}  // namespace

void SettingsUI::Start() {
    ReflectSettings();
    // The callbacks can outlive this page, so they hold a Ref and test it before each use.
    engine::Ref<SettingsUI> self(this);
    Wire(MusicButton, [self] {
        if (!self) return;
        self->OnClickMusic();
        // FlipLayer changes only the record, not the picture, so the redraw has to follow the
        // click.
        self->ReflectSettings();
    });
    Wire(SoundButton, [self] {
        if (!self) return;
        self->OnClickSound();
        self->ReflectSettings();
    });
    Wire(ClearCacheButton, [self] {
        if (self) self->OnClickClearCache();
    });
    Wire(LangaugeButton, [self] {
        if (self) self->OnClickLanguage();
    });
    // Shown once now, for texts that are already loaded, and again by the listener on later loads.
    ShowTexts();
    LocalizedText::OnTextsLoaded.AddListener(
        [self] {
            // The listener is registered under this page as its owner, which is what lets
            // OnDestroy remove it without keeping a handle.
            if (self) self->ShowTexts();
        },
        this);
}

void SettingsUI::OnDestroy() { LocalizedText::OnTextsLoaded.RemoveListeners(this); }

void SettingsUI::ShowTexts() {
    if (VersionText) {
        std::string line = Tr("VersionLine");
        const std::size_t at = line.find("XX");
        // "Version XX" with AppVersion 2.0 becomes "Version 2.0"; a line without the XX mark gets
        // the version appended after a space.
        VersionText->SetText(at == std::string::npos ? line + " " + AppVersion : line.replace(at, 2, AppVersion));
    }
    // The units on the board are translated too, so it is refilled together with the version line.
    ReflectStats();
}

// The page is activated only from the gate's success callback. Without a gate it stays closed, and
// cancelling does nothing here.
void SettingsUI::OnClickSettingsPanel() {
    engine::Ref<SettingsUI> self(this);
    ParentalLockSystem* gate = ParentalLockSystem::Instance();
    if (gate == nullptr) return;
    gate->TriggerLock(
        [self] {
            if (!self) return;
            // Refilled on every opening, as the figures filled in at Start may have moved on
            // since.
            self->ReflectStats();
            self->ViewController().Activate(self.Get(), UIType::NormalView);
        },
        nullptr, LockTypes::Number);
}

void SettingsUI::ReflectSettings() {
    LocalSaveData& save = LocalDataManager::SaveData();
    Reflect(MusicButton, save.AudioLayerToggle[EAudioLayer::Music]);
    Reflect(SoundButton, save.AudioLayerToggle[EAudioLayer::Sound]);
    Reflect(StreamButton, save.AllowDownload);
    Reflect(AutoplayButton, save.Autoplay);
}

void SettingsUI::ReflectStats() {
    const LocalSaveData& save = LocalDataManager::SaveData();
    if (TotalTime) TotalTime->SetStats(save.GetTotalTimeSinceInstall(), Tr("Minutes"));
    if (DailyTimeSpent) DailyTimeSpent->SetStats(save.GetTotalTimeSpentToday(), Tr("Minutes"));
    if (CompletedDrawing) CompletedDrawing->SetStats(save.GetDrawingCompletedToday(), "");
    if (StartedDrawing) StartedDrawing->SetStats(save.GetTotalDrawingCompleted(), "");
    if (SaveProblemText) {
        // An empty optional means no failure is on record: the text is then cleared and its object
        // hidden.
        const auto failure = PictureSaveStatus::LastFailure();
        SaveProblemText->SetText(failure ? PictureSaveStatus::Describe(*failure) : std::string());
        SaveProblemText->GetSceneObject().SetActive(failure.has_value());
    }
}

void SettingsUI::OnClickMusic() { FlipLayer(true); }
void SettingsUI::OnClickSound() { FlipLayer(false); }

void SettingsUI::FlipLayer(bool music) {
    // A reference into the live record, so the flip below changes what Save writes and what
    // ReflectSettings reads next.
    bool& layer = LocalDataManager::SaveData().AudioLayerToggle[music ? EAudioLayer::Music : EAudioLayer::Sound];
    layer = !layer;
    // Save serialises the live record and writes it before returning, so the new choice is stored
    // before the fetch begins.
    LocalDataManager::Save();
    UILoader::StartShared();
    // The fetch ends with the audio rebuild that applies the switch; either way the loader goes.
    ConfigManager::Instance().FetchLocalizedAudio([] { UILoader::ForceStopShared(); },
                                                  [] { UILoader::ForceStopShared(); }, nullptr);
}

void SettingsUI::OnClickClearCache() {
    UIPopupBox* dialog = UIPopupBox::Instance();
    if (dialog == nullptr) return;
    dialog->SetDataYesNo(
        Localized("OnEraseContent", "Would you like to erase all downloaded Videos , Stories and Pictures ?"),
        [] {
            std::uintmax_t freed = 0;
            for (EFileType kind : {EFileType::Video, EFileType::Image, EFileType::Audio}) {
                // Measured before the folder is removed, since afterwards there would be nothing
                // left to count. The sum runs over all three kinds.
                freed += FileManager::FolderSize(kind);
                FileManager::RemoveFolder(kind);
            }
            // A grown-up who erased wants to know it worked and what it gave back.
            if (UIToastNotification* toast = UIToastNotification::Instance()) {
                toast->TriggerToast(Localized("OnContentErased", "Space freed: ") + DescribeBytes(freed), 3);
            }
        },
        nullptr, EDialogBoxSizes::Medium_Landscape, true);
}

// Units step by 1024. Megabytes keep one decimal, so 13107200 bytes give "12.5 MB"; kilobytes are
// cut to a whole number, so 1536 bytes give "1 KB" and 1048575 bytes still give "1023 KB".
std::string SettingsUI::DescribeBytes(std::uintmax_t bytes) {
    char text[32];
    if (bytes >= 1024 * 1024) {
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    } else if (bytes >= 1024) {
        // The cast matches the argument to %llu, as uintmax_t need not be unsigned long long on
        // each platform.
        std::snprintf(text, sizeof text, "%llu KB", static_cast<unsigned long long>(bytes / 1024));
    } else {
        std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
    }
    return text;
}

void SettingsUI::OnClickLanguage() {
    if (Localization) Localization->ActivatePanel();
}

// The answer chooses the path: Yes leads on to the rating prompt, No opens the feedback form. Only
// the Yes path needs this page, so only it holds a Ref.
void SettingsUI::OnClickFeedback() {
    UIPopupBox* dialog = UIPopupBox::Instance();
    if (dialog == nullptr) return;
    engine::Ref<SettingsUI> self(this);
    dialog->SetDataYesNo(
        Localized("OnDoULike", "Do you like Wobblo?"),
        [self] {
            if (self) self->OnClickRateUsDialog();
        },
        [] {
            if (FeedbackSystem* form = FeedbackSystem::Instance()) form->Initialize();
        },
        EDialogBoxSizes::Small_Landscape, true);
}

void SettingsUI::OnClickRateUsDialog() {
    if (RateUsContainer) RateUsContainer->ActivatePanel();
    engine::tween::Sequence stars = engine::tween::NewSequence();
    for (engine::Ref<engine::RectTransform>& star : RateUsStars) {
        if (!star) continue;
        stars.Append(engine::tween::LocalRotate(*star, {0, 0, -15}, 0.25f).SetLoops(-1, engine::tween::LoopType::Yoyo));
        stars.Append(engine::tween::LocalRotate(*star, {0, 0, 15}, 0.25f).SetLoops(-1, engine::tween::LoopType::Yoyo));
    }
    stars.SetLoops(-1, engine::tween::LoopType::Yoyo);
}

void SettingsUI::OnClickRateUs() { OpenLink(MetaGameSettings::MarketUrl(), "store page"); }

void SettingsUI::OnClickFAQ() {
    UIPopupBox* dialog = UIPopupBox::Instance();
    if (dialog == nullptr) return;
    // Copied into the callback, so the answer can open the page without touching this object
    // again.
    const std::string faq = FaqLink;
    dialog->SetDataYesNo(
        Localized("OnNotWorking", "Is Wobblo not working the way it should?\nor Do you have any Questions?"),
        [faq] { OpenLink(faq, "questions page"); }, nullptr, EDialogBoxSizes::Medium_Landscape, true);
}

void SettingsUI::OnClickLikeUs() { OpenLink(FacebookLink, "social page"); }
void SettingsUI::OnClickWatchUs() { OpenLink(YoutubeLink, "video channel"); }
void SettingsUI::OnClickVisitUs() { OpenLink(WebsiteLink, "web site"); }
void SettingsUI::OnClickPrivacy() { OpenLink(PrivacyLink, "privacy policy"); }

// An empty address is logged under the name in `what` and nothing is opened. Being static, it can
// be called from a dialog callback that holds no page.
void SettingsUI::OpenLink(const std::string& url, const char* what) {
    if (url.empty()) {
        engine::Log::Info(std::string("No address is set for the ") + what);
        return;
    }
    engine::Application::OpenURL(url);
}

}  // namespace wobblo
