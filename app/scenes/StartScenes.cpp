/*
 * Registers the builders of the "Splash" and "MainMenu" scenes, which put their object trees
 * together in code. The splash sets up the outside services, lets the caller's hook prepare its
 * start-up work on the root, and runs that work when the intro's time is over. The menu is
 * assembled under a canvas that stays switched off: the filter row, the root level and the search
 * view are hung on one navigation bar, and the bar is handed to the catalogue component. Switching
 * the canvas on comes last, so the components wake with their references in place. Listeners that
 * reach for a component hold an engine::Ref and test it before use.
 */
#include "app/audio/AudioController.hpp"
#include "app/audio/VoicePrompts.hpp"
#include "app/catalogue/CatalogueStore.hpp"
#include "app/catalogue/CategoryRoot.hpp"
#include "app/catalogue/CategorySystemInfo.hpp"
#include "app/catalogue/ClickOnFavorite.hpp"
#include "app/catalogue/SearchPanel.hpp"
#include "app/core/DontDestroyOnLoad.hpp"
#include "app/colouring/ClickOnColorBook.hpp"
#include "app/parent/MonoMailSystem.hpp"
#include "app/parent/SettingsUI.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/scenes/Scenes.hpp"
#include "app/services/AnalyticsManager.hpp"
#include "app/services/MyFCM.hpp"
#include "app/templates/SceneAudio.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/templates/Templates.hpp"
#include "app/ui/lists/UIScrollable.hpp"
#include "app/ui/BackPressController.hpp"
#include "app/ui/HardwareInputManager.hpp"
#include "app/ui/SceneLoadingEffect.hpp"
#include "app/ui/UISplashLoader.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Template.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/LayoutElement.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"

namespace wobblo::scenes {

using engine::SceneObject;

namespace {

// The splash intro: the title on the splash loader pops in, then the start-up begins.
class SplashIntro : public engine::Component {
public:
    // Seconds, used both for the title's tween and for the wait before onFinished, so a new value
    // moves the two together.
    float Duration = 0.8f;
    engine::Event<> onFinished;

protected:
    void Start() override { StartTask(Play()); }

private:
    // A missing splash loader or title only skips the animation. The wait and the event still
    // follow, so the start-up does not depend on either being there.
    engine::Task Play() {
        if (UISplashLoader* splash = UISplashLoader::Instance()) {
            splash->StartLoader();
            if (SceneObject* title = splash->GetSceneObject().Find("Title")) {
                title->GetTransform().localScale = {0.2f, 0.2f, 1};
                // OutBack runs a little past full size before it settles at 1, which gives the
                // pop. The tween is not awaited; the wait below sets the pace.
                engine::tween::Scale(*title, 1.0f, Duration).SetEase(engine::tween::Ease::OutBack);
            }
        }
        co_await engine::WaitForSeconds(Duration);
        onFinished.Invoke();
    }
};

// Builds one filter button: a coloured box that is itself the toggle's target, with a dot that
// marks the chosen state and a label on top. The toggle joins the given group, which keeps at most
// one filter on at a time.
engine::Toggle* AddFilterToggle(SceneObject* parent, const std::string& name, const std::string& label,
                                engine::Color color, engine::ToggleGroup* group) {
    engine::Image* face = AddBox(parent, name, color, Metrics::ButtonRadius);
    // The row's layout group sets the widths of its children and does not stretch them, so the
    // width has to be asked for here.
    face->GetSceneObject().AddComponent<engine::LayoutElement>()->preferredWidth = 340;
    // A sun dot in the corner shows the chosen filter.
    engine::Image* rim = AddDisc(&face->GetSceneObject(), "Chosen", Palette::Sun, 44);
    // Anchor and pivot are both the top right corner, so the dot sits 18 units in from the top and
    // right edges of the button.
    Place(&rim->GetSceneObject(), {1, 1}, {1, 1}, {-18, -18}, {44, 44}, {1, 1});
    // The dot and the label let touches through, which leaves the box as the one graphic that
    // takes the tap.
    rim->raycastTarget = false;
    engine::Text* text = AddLabel(&face->GetSceneObject(), "Label", label, 52, Palette::White);
    text->bold = true;
    text->raycastTarget = false;
    Stretch(&text->GetSceneObject(), 8);
    auto* toggle = face->GetSceneObject().AddComponent<engine::Toggle>();
    face->GetSceneObject().AddComponent<SpeakOnTap>();
    toggle->targetGraphic = face;
    // As the toggle's graphic the dot is shown while the toggle is on and hidden while it is off.
    toggle->graphic = rim;
    toggle->SetGroup(group);
    return toggle;
}

// The search view: a big text field over a row of matching pages.
UIPanel* AddSearchView(SceneObject* parent) {
    engine::Image* paper = AddBox(parent, "SearchView", Palette::Cream, 0);
    SceneObject* object = &paper->GetSceneObject();
    // The view fills its parent except for the top 150 units: 120 for the filter row and a gap of
    // 30.
    Place(object, {0, 0}, {1, 1}, {0, 0}, {0, -150}, {0.5f, 0});
    // Switched off while it is put together, so that the components added below do not wake before
    // their fields are set.
    object->SetActive(false);
    auto* panel = object->AddComponent<UIPanel>();
    panel->isActiveOnStart = false;
    engine::Button* back = AddBackButton(object);
    panel->BackButtons.push_back(back);

    engine::Image* field = AddBox(object, "SearchField", Palette::White, Metrics::BoxRadius);
    Place(&field->GetSceneObject(), {0.5f, 1}, {0.5f, 1}, {0, -10}, {1000, 120}, {0.5f, 1});
    engine::Text* typed = AddLabel(&field->GetSceneObject(), "Text", "", 56, Palette::Ink, engine::TextAnchor::MiddleLeft);
    // The typed text and the hint get the same inset of 32, so the first letter appears where the
    // hint began.
    Stretch(&typed->GetSceneObject(), 32);
    engine::Text* hint = AddLabel(&field->GetSceneObject(), "Placeholder", Tagged("SearchHint"), 52,
                                  engine::Color(0.23f, 0.18f, 0.3f, 0.4f), engine::TextAnchor::MiddleLeft);
    Stretch(&hint->GetSceneObject(), 32);
    auto* input = field->GetSceneObject().AddComponent<engine::InputField>();
    input->textComponent = typed;
    input->placeholder = hint;
    input->characterLimit = 24;

    UIScrollable* list = AddTileRow(object);
    // With a centred pivot, 180 less height and a shift of 70 down leave 90 + 70 = 160 free above
    // and 90 - 70 = 20 below. The field ends 10 + 120 = 130 from the top, so 30 units stay between
    // it and the tiles.
    Place(&list->GetSceneObject(), {0, 0}, {1, 1}, {0, -70}, {-200, -180});
    panel->ContentHolder = list;
    AddEmptyShelfNote(object);
    auto* search = object->AddComponent<SearchPanel>();
    engine::Ref<SearchPanel> searchRef(search);
    // Results follow every letter, so a child sees pictures appear while still typing.
    input->onValueChanged.AddListener([searchRef](std::string text) {
        if (searchRef) searchRef->OnTextEnter(text);
    });
    // The field is ready for typing as soon as the view opens: one tap less for a small finger.
    engine::Ref<engine::InputField> inputRef(input);
    panel->OnActivate.AddListener([inputRef] {
        if (inputRef) engine::EventSystem::Current().SetSelectedObject(&inputRef->GetSceneObject());
    });
    object->SetActive(true);
    return panel;
}

// The way to every picture the child has coloured, in the header left of the title; the header's
// left corner stays the header's own colour.
void AddMyPicturesButton(SceneObject* header) {
    engine::Button* button = AddButton(header, "MyPicturesButton", Tagged("MyPictures"), Palette::Coral, {350, 130});
    // The button covers 330 to 680 from the header's left edge. The subtitle's left margin is
    // worked out from that end, so the two change together.
    Place(&button->GetSceneObject(), {0, 0.5f}, {0, 0.5f}, {330, 0}, {350, 130}, {0, 0.5f});
    button->GetSceneObject().AddComponent<SpeakOnTap>();
    // The argument includes inactive objects in the search. It is needed because the menu's canvas
    // is still switched off when this runs.
    if (auto* label = button->GetSceneObject().GetComponentInChildren<engine::Text>(true)) label->fontSize = 52;
    button->onClick.AddListener([] { engine::SceneManager::LoadSceneAsync("MyPictures"); });
}

void BuildMainMenu() {
    // The stored catalogue is read and digested on a worker while the scene is built, and taken
    // from there when the catalogue comes alive at the end.
    const std::string catalogueName = "ColoringBookData";
    CatalogueStore::Prefetch(catalogueName);
    SceneObject::Create("InputWatcher")->AddComponent<HardwareInputManager>();
    // Feedback reports that an earlier run could not send go out from the menu.
    SceneObject::Create("MonoMailSystem")->AddComponent<MonoMailSystem>();
    SceneObject* canvas = SceneObject::Create("MainMenuCanvas");
    // Stays off until the last line of this function. Anything added to the canvas must be wired
    // before then.
    canvas->SetActive(false);
    MakeCanvas(*canvas, 0);
    SceneObject* background = &AddBox(canvas, "Background", Palette::Cream, 0)->GetSceneObject();
    Stretch(background);
    background->AddComponent<engine::CanvasGroup>();

    SceneObject* header = &AddBox(canvas, "Header", Palette::Sky, 0)->GetSceneObject();
    Place(header, {0, 1}, {1, 1}, {0, 0}, {0, 180}, {0.5f, 1});
    header->AddComponent<engine::CanvasGroup>();
    engine::Text* title = AddLabel(header, "Title", Tagged("AppName"), 88, Palette::White);
    title->bold = true;
    Place(&title->GetSceneObject(), {0, 1}, {1, 1}, {0, -8}, {0, 100}, {0.5f, 1});
    // The strip is 1140 narrower than the header and shifted 130 to the right, so 570 + 130 = 700
    // stays free on the left and 570 - 130 = 440 on the right. The buttons end at 330 + 350 = 680
    // and 40 + 380 = 420 from their sides, which leaves 20 units on each.
    engine::Text* subtitle = AddLabel(header, "Subtitle", Tagged("PickPicture"), 48, Palette::Ink);
    // Between the two header buttons, so that a longer language never runs under them.
    Place(&subtitle->GetSceneObject(), {0, 0}, {1, 0}, {130, 12}, {-1140, 64}, {0.5f, 0});
    // A long translation stays on one line and shrinks instead, down to size 30.
    subtitle->wrap = false;
    subtitle->bestFit = true;
    subtitle->minFontSize = 30;

    // The navigation bar's object holds the root level and every sub-level opened from it.
    SceneObject* area = AddUiObject(canvas, "Catalogue");
    // With a centred pivot the margins are 142.5 + 52.5 = 195 at the top and 142.5 - 52.5 = 90 at
    // the bottom. The header is 180 high, so the catalogue starts 15 below it.
    Place(area, {0, 0}, {1, 1}, {0, -52.5f}, {-80, -285});
    area->AddComponent<engine::CanvasGroup>();
    auto* bar = area->AddComponent<CategoryRoot>();
    bar->isActiveOnStart = true;

    SceneObject* row = AddUiObject(area, "NavRow");
    Place(row, {0, 1}, {1, 1}, {0, 0}, {0, 120}, {0.5f, 1});
    auto* rowLayout = row->AddComponent<engine::HorizontalLayoutGroup>();
    rowLayout->spacing = 36;
    rowLayout->childControlWidth = rowLayout->childControlHeight = true;
    // Children keep their preferred 340 and are centred as a block: four of them with three gaps
    // take 4 * 340 + 3 * 36 = 1468.
    rowLayout->childForceExpandWidth = false;
    rowLayout->childAlignment = engine::TextAnchor::MiddleCenter;
    auto* group = row->AddComponent<engine::ToggleGroup>();
    // Tapping the chosen filter again may switch it off, so the row can stand with no filter
    // chosen.
    group->allowSwitchOff = true;
    bar->NavGroup = group;
    bar->NewButton = AddFilterToggle(row, "New", Tagged("New"), Palette::Coral, group);
    bar->FreeButton = AddFilterToggle(row, "Free", Tagged("Free"), Palette::Grass, group);
    bar->FavButton = AddFilterToggle(row, "Favourites", Tagged("FilterFavourites"), Palette::Grape, group);
    // A plain button outside the toggle group: it has no chosen state, and pressing it does not
    // switch a filter off through the group.
    engine::Button* searchButton = AddButton(row, "Search", Tagged("Search"), Palette::Orange, {340, 120});
    searchButton->GetSceneObject().AddComponent<engine::LayoutElement>()->preferredWidth = 340;
    searchButton->GetSceneObject().AddComponent<SpeakOnTap>();
    bar->SearchButton = searchButton;

    SceneObject* rootObject = AddUiObject(area, "RootLevel");
    // The same 150 units stay free at the top as in the search view, so both cover the same space
    // under the filter row.
    Place(rootObject, {0, 0}, {1, 1}, {0, 0}, {0, -150}, {0.5f, 0});
    rootObject->SetActive(false);
    auto* rootPanel = rootObject->AddComponent<UIPanel>();
    rootPanel->ContentHolder = AddTileRow(rootObject);
    // The page shows at the edges, so the row reads as cards laid on paper.
    Place(&rootPanel->ContentHolder->GetSceneObject(), {0, 0}, {1, 1}, {0, 0}, {-200, 0});
    // The canvas above is still off, so this only sets the object's own state. The panel wakes
    // together with the canvas.
    rootObject->SetActive(true);
    bar->SearchPanel = AddSearchView(area);

    auto* catalogue = canvas->AddComponent<CategorySystemInfo>();
    // Must be the name given to Prefetch above, or the work done ahead would be for a different
    // catalogue.
    catalogue->ConfigDataName = catalogueName;
    catalogue->CategoryRoot = bar;
    catalogue->CategoryContent = rootPanel;
    catalogue->HasFavoriteCategory = true;
    // The analytics instance is looked up when a category is logged, not when the menu is built.
    catalogue->LogDrawingCategory = [](const std::string& name) { AnalyticsManager::Instance().LogDrawingCategory(name); };
    // Each template is loaded on its own; one that is not found leaves that field at its default
    // and the others unaffected.
    if (const engine::Template* tile = engine::Resources::Load("Catalogue/ItemTile")) catalogue->ItemTemplate = *tile;
    if (const engine::Template* tile = engine::Resources::Load("Catalogue/HybridTile")) catalogue->HybridTemplate = *tile;
    if (const engine::Template* panel = engine::Resources::Load("Catalogue/SubLevelPanel"))
        catalogue->SubCategoryPanelTemplate = *panel;
    // The three forms of a colouring page open through one handler.
    const ComponentType openPage = ComponentType::Of<ClickOnColorBook>();
    // Favourites have their own click handler and no icon, unlike the three page forms.
    catalogue->SupportedContentTypes = {
        ContentType{.Name = "Favorites", .ActionOnClick = ComponentType::Of<ClickOnFavorite>()},
        ContentType{.Name = "ColoringBook", .Icon = Icon("type-coloring"), .ActionOnClick = openPage},
        ContentType{.Name = "Neon", .Icon = Icon("type-neon"), .ActionOnClick = openPage},
        ContentType{.Name = "Selfie", .Icon = Icon("type-selfie"), .ActionOnClick = openPage},
    };

    std::vector<AudioComponent> sounds = CommonSounds();
    sounds.push_back(BackgroundMusic(BuiltInMusic("MenuMusic"), 0.5f));
    // The list is moved into the call, so further sounds have to be added before this line.
    catalogue->AudioController = AddSceneAudio(std::move(sounds));

    // The grown-ups' corner: the settings open over everything, behind the parental gate.
    SettingsUI* settings = AddSettingsScreen(canvas);
    engine::Button* settingsButton = AddButton(header, "SettingsButton", Tagged("GrownUps"), Palette::Grape, {380, 130});
    Place(&settingsButton->GetSceneObject(), {1, 0.5f}, {1, 0.5f}, {-40, 0}, {380, 130}, {1, 0.5f});
    settingsButton->GetSceneObject().AddComponent<SpeakOnTap>();
    engine::Ref<SettingsUI> settingsRef(settings);
    settingsButton->onClick.AddListener([settingsRef] {
        if (settingsRef) settingsRef->OnClickSettingsPanel();
    });

    AddMyPicturesButton(header);

    canvas->AddComponent<BackPressController>();
    auto* effect = canvas->AddComponent<SceneLoadingEffect>();
    effect->Layers = {background, header};
    effect->StartScale = 1.2f;
    effect->AnimationTime = 0.8f;
    canvas->SetActive(true);
}

}  // namespace

// Only stores the two builders; nothing is created until a scene is loaded. The hook is copied
// into the splash builder and runs anew at each load of that scene.
void RegisterStartScenes(StartUpHook addStartUp) {
    engine::SceneManager::RegisterScene("Splash", [addStartUp](engine::Scene&) {
        SceneObject* root = SceneObject::Create("SplashRoot");
        // The outside services live for the whole run.
        SceneObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
        AddAdNetworks();
        // Kept across scenes, so a second splash finds the one it made before.
        if (engine::Engine::Current().FindFirstObjectByType<MyFCM>() == nullptr) {
            SceneObject* push = SceneObject::Create("PushMessages");
            // Carries the object over scene changes. The lookup above relies on it to find the
            // first one again.
            push->AddComponent<DontDestroyOnLoad>();
            push->AddComponent<MyFCM>();
        }
        // The hook itself runs right here, while the scene is built. Only the function it returns
        // waits for the end of the intro.
        std::function<void()> start = addStartUp(*root);
        auto* intro = root->AddComponent<SplashIntro>();
        // Adding the listener after the component is early enough, because the event comes only
        // after the intro's wait.
        intro->onFinished.AddListener(start);
    });

    engine::SceneManager::RegisterScene("MainMenu", [](engine::Scene&) { BuildMainMenu(); });
}

}  // namespace wobblo::scenes
