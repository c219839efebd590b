// The settings screen: cream paper with three friendly columns (switches, things to do, the
// statistics board), the maker's links under them, our other apps in a band along the bottom and
// the version in the top corner. Every
// switch is a fat pill that reads "On" in green or "Off" in grey, so a parent sees the state at a
// glance; the rate-us card and the language list open over it.
#include "app/localization/LocalizationUI.hpp"
#include "app/parent/SettingsItem.hpp"
#include "app/parent/SettingsStats.hpp"
#include "app/parent/SettingsUI.hpp"
#include "app/parent/UIRatingProcessController.hpp"
#include "app/templates/SceneKit.hpp"
#include "engine/ui/Canvas.hpp"
#include "app/templates/Templates.hpp"
#include "engine/core/Template.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo::scenes {

using engine::SceneObject;
using engine::Vector2;

namespace {

constexpr engine::Color kOffGrey = engine::Color::FromHex(0xB8B0C4);
constexpr engine::Color kWarningRed = engine::Color::FromHex(0xC62828);

// Positions in this screen are from the top-left corner of the reference canvas.
engine::RectTransform* TopLeft(SceneObject* object, Vector2 position, Vector2 size) {
    return Place(object, {0, 1}, {0, 1}, {position.x, -position.y}, size, {0, 1});
}

engine::Image* AddSwitchFace(SceneObject* parent, const char* name, const std::string& label, engine::Color color) {
    engine::Image* face = AddBox(parent, name, color, 50);
    Stretch(&face->GetSceneObject());
    face->raycastTarget = false;
    face->GetSceneObject().AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    engine::Text* text = AddLabel(&face->GetSceneObject(), "Label", label, 56, Palette::White);
    text->bold = true;
    Stretch(&text->GetSceneObject(), 6);
    return face;
}

// A labelled switch row; the button is the pill on the right.
engine::Button* AddSwitch(SceneObject* screen, const char* name, const std::string& label, Vector2 at) {
    SceneObject* row = AddUiObject(screen, std::string(name) + "Row");
    TopLeft(row, at, {560, 100});
    engine::Text* text = AddLabel(row, "Label", label, 56, Palette::Ink, engine::TextAnchor::MiddleLeft);
    // Left of the switch, on two smaller lines when a language needs more words.
    Place(&text->GetSceneObject(), {0, 0}, {1, 1}, {0, 0}, {-236, 0}, {0, 0.5f});
    engine::Image* hit = AddBox(row, name, kOffGrey, 50);
    Place(&hit->GetSceneObject(), {1, 0.5f}, {1, 0.5f}, {0, 0}, {220, 100}, {1, 0.5f});
    auto* button = hit->GetSceneObject().AddComponent<engine::Button>();
    button->targetGraphic = hit;
    auto* item = hit->GetSceneObject().AddComponent<SettingsItem>();
    item->OffImage = AddSwitchFace(&hit->GetSceneObject(), "Off", Tagged("SwitchOff"), kOffGrey);
    item->OnImage = AddSwitchFace(&hit->GetSceneObject(), "On", Tagged("SwitchOn"), Palette::Grass);
    return button;
}

engine::Button* AddAction(SceneObject* screen, const char* name, const std::string& label, engine::Color color, Vector2 at,
                          Vector2 size = {560, 100}) {
    engine::Button* button = AddButton(screen, name, label, color, size);
    TopLeft(&button->GetSceneObject(), at, size);
    return button;
}

SettingsStats* AddStat(SceneObject* board, const char* name, const std::string& label, float y) {
    SceneObject* line = AddUiObject(board, name);
    Place(line, {0, 1}, {1, 1}, {0, -y}, {-60, 80}, {0.5f, 1});
    engine::Text* caption = AddLabel(line, "Caption", label, 38, Palette::Ink, engine::TextAnchor::MiddleLeft);
    Place(&caption->GetSceneObject(), {0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
    engine::Text* value = AddLabel(line, "Stats", "0", 64, Palette::Ocean, engine::TextAnchor::MiddleRight);
    value->bold = true;
    Place(&value->GetSceneObject(), {0.5f, 0}, {0.68f, 1}, {0, 0}, {0, 0});
    engine::Text* unit = AddLabel(line, "Unit", "", 30, Palette::Ink, engine::TextAnchor::MiddleLeft);
    Place(&unit->GetSceneObject(), {0.7f, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* stats = line->AddComponent<SettingsStats>();
    stats->Stats = value;
    stats->Unit = unit;
    return stats;
}

// The card that asks for a store rating, with five stars that wiggle one after another.
UIPanel* AddRateUs(SceneObject* screen, SettingsUI* settings) {
    SceneObject* object = AddUiObject(screen, "RateUsContainer");
    Stretch(object);
    object->SetActive(false);
    Stretch(&AddBox(object, "Backdrop", Palette::Dim, 0)->GetSceneObject());
    SceneObject* card = AddUiObject(object, "Card");
    Centre(card, {0, 0}, {1200, 760});
    Stretch(&AddBox(card, "Face", Palette::Cream, Metrics::BoxRadius)->GetSceneObject());
    engine::Text* title = AddLabel(card, "Title", Tagged("RateTitle"), 72, Palette::Grape);
    title->bold = true;
    Place(&title->GetSceneObject(), {0, 1}, {1, 1}, {60, -50}, {-360, 120}, {0.5f, 1});
    for (int i = 0; i < 5; ++i) {
        // A gold star with a darker one behind it for depth, turning together.
        engine::Image* shade = AddIcon(card, "Star" + std::to_string(i + 1), "star", Palette::Orange, 170);
        Place(&shade->GetSceneObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {(i - 2) * 200.0f, 20}, {170, 170});
        AddIcon(&shade->GetSceneObject(), "Face", "star", Palette::Sun, 140);
        settings->RateUsStars.emplace_back(shade->GetSceneObject().GetComponent<engine::RectTransform>());
    }
    engine::Button* rate = AddButton(card, "RateButton", Tagged("RateButton"), Palette::Grass, {560, 140});
    Place(&rate->GetSceneObject(), {0.5f, 0}, {0.5f, 0}, {0, 70}, {560, 140}, {0.5f, 0});
    engine::Ref<SettingsUI> self(settings);
    rate->onClick.AddListener([self] {
        if (self) self->OnClickRateUs();
    });
    auto* panel = object->AddComponent<UIPanel>();
    panel->isActiveOnStart = false;
    // Its back button closes the card only, not the settings under it.
    engine::Button* back = AddBackButton(card);
    back->GetSceneObject().SetName("RateUsBack");
    back->onClick.AddListener([panel] { panel->DeactivatePanel(); });
    object->SetActive(true);
    return panel;
}

// The one-time "Happy with our App?" belongs to a grown-up, so it waits on this screen, behind the
// gate: its object goes live when the screen has first faded in, and its frame-one check runs then.
void AddRatingPrompt(SceneObject* screen, SettingsUI* settings) {
    SceneObject* object = AddUiObject(screen, "RatingPrompt");
    object->SetActive(false);
    object->AddComponent<UIRatingProcessController>()->BehindParentalGate = true;
    engine::Ref<SceneObject> prompt(object);
    settings->OnActivate.AddListener([prompt] {
        if (prompt) prompt->SetActive(true);
    });
}

template <void (SettingsUI::*Click)()>
void Bind(engine::Button* button, SettingsUI* settings) {
    engine::Ref<SettingsUI> self(settings);
    button->onClick.AddListener([self] {
        if (self) (self.Get()->*Click)();
    });
}

}  // namespace

SettingsUI* AddSettingsScreen(SceneObject* canvas) {
    engine::Image* paper = AddBox(canvas, "SettingsUI", Palette::Cream, 0);
    SceneObject* screen = &paper->GetSceneObject();
    Stretch(screen);
    // Over the advertisement banner (900) too: no advertisement shows in the grown-ups' area.
    // The gate, the dialog box and the feedback form draw above it (1000 and more).
    MakeCanvas(*screen, 940)->GetComponent<engine::Canvas>()->overrideSorting = true;
    screen->SetActive(false);
    auto* settings = screen->AddComponent<SettingsUI>();
    settings->isActiveOnStart = false;
    settings->BackButtons.emplace_back(AddBackButton(screen));
    engine::Text* title = AddLabel(screen, "Title", Tagged("SettingsTitle"), 84, Palette::Grape);
    title->bold = true;
    // Clear of the back button on the left and the version line on the right.
    Place(&title->GetSceneObject(), {0, 1}, {1, 1}, {-40, -16}, {-880, 110}, {0.5f, 1});
    title->wrap = false;

    settings->MusicButton = AddSwitch(screen, "MusicButton", Tagged("Music"), {110, 150});
    settings->SoundButton = AddSwitch(screen, "SoundButton", Tagged("Sounds"), {110, 268});
    settings->StreamButton = AddSwitch(screen, "StreamButton", Tagged("Streaming"), {110, 386});
    settings->AutoplayButton = AddSwitch(screen, "AutoplayButton", Tagged("Autoplay"), {110, 504});

    settings->LangaugeButton = AddAction(screen, "LangaugeButton", Tagged("Language"), Palette::DeepSky, {720, 150});
    settings->ClearCacheButton = AddAction(screen, "ClearCacheButton", Tagged("EraseDownloads"), Palette::Coral, {720, 268});
    Bind<&SettingsUI::OnClickFeedback>(AddAction(screen, "FeedbackButton", Tagged("Feedback"), Palette::Grass, {720, 386}),
                                       settings);
    Bind<&SettingsUI::OnClickFAQ>(AddAction(screen, "FaqButton", Tagged("QuestionsButton"), Palette::Orange, {720, 504}), settings);

    engine::Image* board = AddBox(screen, "StatsBoard", Palette::White, Metrics::BoxRadius);
    TopLeft(&board->GetSceneObject(), {1300, 150}, {580, 474});
    engine::Text* boardTitle = AddLabel(&board->GetSceneObject(), "Title", Tagged("ColouringTime"), 52, Palette::Grape);
    boardTitle->bold = true;
    Place(&boardTitle->GetSceneObject(), {0, 1}, {1, 1}, {0, -20}, {-40, 80}, {0.5f, 1});
    settings->TotalTime = AddStat(&board->GetSceneObject(), "TotalTime", Tagged("StatAllTogether"), 92);
    settings->DailyTimeSpent = AddStat(&board->GetSceneObject(), "DailyTimeSpent", Tagged("StatToday"), 170);
    settings->CompletedDrawing = AddStat(&board->GetSceneObject(), "CompletedDrawing", Tagged("StatPicturesToday"), 248);
    settings->StartedDrawing = AddStat(&board->GetSceneObject(), "StartedDrawing", Tagged("StatPicturesInAll"), 326);
    // Under the numbers, in red, only while the child's paintings cannot be saved.
    engine::Text* saveProblem = AddLabel(&board->GetSceneObject(), "SaveProblemText", "", 34, kWarningRed);
    saveProblem->bold = true;
    saveProblem->bestFit = true;
    Place(&saveProblem->GetSceneObject(), {0, 0}, {1, 0}, {0, 10}, {-40, 56}, {0.5f, 0});
    saveProblem->GetSceneObject().SetActive(false);
    settings->SaveProblemText = saveProblem;

    struct Link {
        const char* name;
        std::string label;
        engine::Color color;
        void (*bind)(engine::Button*, SettingsUI*);
    };
    const Link links[] = {{"LikeUsButton", Tagged("LikeUs"), Palette::Ocean, &Bind<&SettingsUI::OnClickLikeUs>},
                          {"WatchUsButton", Tagged("WatchUs"), Palette::Coral, &Bind<&SettingsUI::OnClickWatchUs>},
                          {"VisitUsButton", Tagged("VisitUs"), Palette::Grape, &Bind<&SettingsUI::OnClickVisitUs>},
                          {"PrivacyButton", Tagged("Privacy"), Palette::DeepSky, &Bind<&SettingsUI::OnClickPrivacy>}};
    float x = 110;
    for (const Link& link : links) {
        link.bind(AddAction(screen, link.name, link.label, link.color, {x, 636}, {380, 100}), settings);
        x += 420;
    }
    engine::Text* version = AddLabel(screen, "VersionText", "", 36, Palette::Ink, engine::TextAnchor::MiddleRight);
    Place(&version->GetSceneObject(), {1, 1}, {1, 1}, {-40, -40}, {360, 60}, {1, 1});
    settings->VersionText = version;
    if (!engine::Application::Version().empty()) settings->AppVersion = engine::Application::Version();

    // The maker's addresses are build settings: a build without them has buttons that only log.
    settings->FacebookLink = engine::Settings::GetString("links.social");
    settings->YoutubeLink = engine::Settings::GetString("links.video");
    settings->WebsiteLink = engine::Settings::GetString("links.website");
    settings->FaqLink = engine::Settings::GetString("links.faq");
    settings->PrivacyLink = engine::Settings::GetString("links.privacy");

    settings->MoreAppPanel = AddMoreApps(screen, {40, 766}, {1840, 296});

    settings->RateUsContainer = AddRateUs(screen, settings);
    AddRatingPrompt(screen, settings);
    if (const engine::Template* languages = engine::Resources::Load("Panels/LocalizationUI")) {
        SceneObject* panel = languages->Instantiate(screen);
        Centre(panel, {0, -40}, {760, 820});
        if (auto* list = panel->GetComponent<LocalizationUI>()) {
            list->isActiveOnStart = false;
            settings->Localization = list;
            engine::Button* back = AddBackButton(panel);
            back->GetSceneObject().SetName("LanguageBack");
            back->onClick.AddListener([list] { list->DeactivatePanel(); });
        }
    }
    screen->SetActive(true);
    return settings;
}

}  // namespace wobblo::scenes
