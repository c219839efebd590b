#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/UIPanel.hpp"
#include "engine/core/Ref.hpp"
#include "engine/tween/Sequence.hpp"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace wobblo {

class LocalizationUI;
class SettingsStats;

// The grown-ups' page of the main menu, behind the parental gate: the sound and music switches,
// the language, erasing downloads, a small statistics board, the version, the maker's links and
// the way to the rating prompt and the feedback form. It changes only the save record and hands
// every real effect to the part that owns it.
class SettingsUI : public UIPanel {
public:
    engine::Ref<engine::Button> MusicButton;
    engine::Ref<engine::Button> SoundButton;
    engine::Ref<engine::Button> ClearCacheButton;
    engine::Ref<engine::Button> LangaugeButton;
    engine::Ref<engine::Button> StreamButton;
    engine::Ref<engine::Button> AutoplayButton;
    engine::Ref<LocalizationUI> Localization;
    engine::Ref<UIPanel> RateUsContainer;
    std::vector<engine::Ref<engine::RectTransform>> RateUsStars;
    engine::Ref<engine::Text> VersionText;
    std::string AppVersion = "2.0";
    std::string FacebookLink;
    std::string YoutubeLink;
    std::string WebsiteLink;
    std::string FaqLink;
    std::string PrivacyLink;
    engine::Ref<SettingsStats> TotalTime;
    engine::Ref<SettingsStats> DailyTimeSpent;
    engine::Ref<SettingsStats> CompletedDrawing;
    engine::Ref<SettingsStats> StartedDrawing;
    // Why the child's paintings could not be saved, while they cannot; hidden while saving works.
    engine::Ref<engine::Text> SaveProblemText;
    engine::Ref<UIPanel> MoreAppPanel;

    void OnClickSettingsPanel();
    void OnClickMusic();
    void OnClickSound();
    void ReflectSettings();
    void ReflectStats();
    void OnClickClearCache();
    void OnClickLanguage();
    void OnClickFeedback();
    void OnClickRateUsDialog();
    void OnClickRateUs();
    void OnClickFAQ();
    void OnClickLikeUs();
    void OnClickWatchUs();
    void OnClickVisitUs();
    void OnClickPrivacy();

    // "12.5 MB", "640 KB", "0 bytes": the size of what erasing freed, for a grown-up to read.
    static std::string DescribeBytes(std::uintmax_t bytes);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void FlipLayer(bool music);
    // The texts that code writes (the version line, the units) follow a change of language as the
    // tagged ones do.
    void ShowTexts();
    static void OpenLink(const std::string& url, const char* what);
};

}  // namespace wobblo
