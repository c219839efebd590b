/*
 * Builds catalogue tiles in memory and checks what a tap, a download, the favourite heart and the
 * content type do to them, plus a hybrid cell that switches between two tiles. The fixture
 * redirects the data folder to a scratch directory and sets up a canvas with a CategorySystemInfo
 * that supplies the sounds and one content type. A test takes a tile from MakeTile, drives it
 * through its methods or its button, and reads back active flags, sprites and recorded events.
 * Sounds are real clips on real sources: Sounded reports what is playing and stops it, so one look
 * covers what started since the last.
 */
#include "app/catalogue/ThumbnailHelper.hpp"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioController.hpp"
#include "app/catalogue/CategorySystemInfo.hpp"
#include "app/catalogue/ThumbnailHybrid.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/ui/UiTestSupport.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/storage/PreferenceStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Toggle.hpp"
#include "support/ScratchFolder.hpp"

namespace wobblo {
namespace {

namespace fs = std::filesystem;
using engine::SceneObject;

// The sprite has no texture, so it serves for identity alone: the tests ask which sprite was set,
// not what it looks like.
std::shared_ptr<engine::Sprite> MakeSprite(const std::string& name) {
    return std::make_shared<engine::Sprite>(nullptr, engine::Rect{}, engine::Vector2{}, name);
}

class ThumbnailHelperTest : public testsupport::AppUiTest {
protected:
    ThumbnailHelperTest() {
        std::string pattern = (fs::temp_directory_path() / "wobblo-tiles-XXXXXX").string();
        _root = testsupport::MakeScratchFolder(pattern);
        // The redirect comes before the two resets, so state left by an earlier test is dropped
        // once the new folder is already in force.
        engine::DataFolder::Override(_root);
        engine::PreferenceStore::ResetDefault();
        LocalDataManager::Forget();

        screen = SceneObject::Create("Catalogue");
        scenes::MakeCanvas(*screen, 0);
        system = screen->AddComponent<CategorySystemInfo>();
        system->AudioController = MakeTileSounds();
        // coloringIcon is declared at the end of the class, but its default initializer runs
        // before this constructor body, so the sprite already exists here.
        system->SupportedContentTypes.push_back(ContentType{.Name = "ColoringBook", .Icon = coloringIcon});
    }
    // The directory is deleted last, when the saved record is forgotten and the data folder no
    // longer points into it.
    ~ThumbnailHelperTest() override {
        LocalDataManager::Forget();
        engine::DataFolder::Override({});
        engine::PreferenceStore::ResetDefault();
        fs::remove_all(_root);
    }

    // A tile with every optional piece; tapped through a button or, with `toggle`, a toggle.
    ThumbnailHelper* MakeTile(bool toggle = false) {
        SceneObject* object = scenes::AddUiObject(screen, "Tile");
        // The object stays inactive while its pieces are added and assigned, and is switched on at
        // the end, so the tile comes to life with its references set and its button or toggle
        // present.
        object->SetActive(false);
        auto* tile = object->AddComponent<ThumbnailHelper>();
        tile->TitleText = scenes::AddLabel(object, "Title", "", 20, scenes::Palette::Ink);
        SceneObject* status = scenes::AddUiObject(object, "Status");
        tile->LoaderGroup = status->AddComponent<engine::CanvasGroup>();
        tile->LoaderImage = scenes::AddBox(status, "Ring", scenes::Palette::Sun, 0);
        tile->PlayIcon = scenes::AddUiObject(status, "Play");
        tile->DownloadIcon = scenes::AddUiObject(status, "Download");
        tile->FavToggle = scenes::AddUiObject(object, "Heart")->AddComponent<engine::Toggle>();
        tile->ContentTypeIcon = scenes::AddBox(object, "TypeIcon", scenes::Palette::Sky, 0);
        // The tile's own object gets one of the two. The heart is a toggle as well, but it sits on
        // a child, so asking the tile for its Toggle finds this one.
        if (toggle) object->AddComponent<engine::Toggle>();
        else object->AddComponent<engine::Button>();
        object->SetActive(true);
        return tile;
    }

    // Reads the object's own flag, so a hidden parent does not change the answer.
    static bool Shown(const engine::Ref<SceneObject>& object) { return object->IsActiveSelf(); }

    static AudioController* MakeTileSounds() {
        SceneObject* object = SceneObject::Create("Audio");
        object->SetActive(false);
        auto* controller = object->AddComponent<AudioController>();
        for (const char* tag : {"OnClick", "OnArrow"}) {
            AudioComponent entry;
            entry.CustomTriggerTag = tag;
            // Switched off so that activating the object below starts no clip that Sounded would
            // take for a tile's sound.
            entry.PlayOnAwake = false;
            entry.DoLoop = false;
            // 44100 samples at 44100 a second make one second of sound, long enough to be still
            // playing when a test looks right after a tap.
            entry.ClipToPlay = engine::AudioClip::FromSamples(std::vector<std::int16_t>(44100, 1000), 44100, 1, tag);
            controller->AudioFiles.push_back(entry);
        }
        object->SetActive(true);
        return controller;
    }

    // The tile sounds that started since the last look.
    std::vector<std::string> Sounded() {
        std::vector<std::string> tags;
        for (const auto& [tag, source] : system->AudioController->AudioEvents()) {
            if (!source->IsPlaying()) continue;
            tags.push_back(tag);
            // Stopping marks the sound as seen. Otherwise the one-second clip would still be
            // playing half a second later and be reported again after a tap that was ignored.
            source->Stop();
        }
        return tags;
    }
    // Serves references to components. For a Ref to a SceneObject both overloads match, and the
    // compiler prefers the one that is not a template.
    template <class C>
    static bool Shown(const engine::Ref<C>& component) {
        return component->GetSceneObject().IsActiveSelf();
    }

    fs::path _root;
    SceneObject* screen = nullptr;
    CategorySystemInfo* system = nullptr;
    std::shared_ptr<engine::Sprite> coloringIcon = MakeSprite("colouring");
};

// The taps come at 0, 0.5 and 1.1 seconds. The second is dropped without a sound and the third
// runs again, so the reset time must be longer than 0.5 seconds and have passed by 1.1.
TEST_F(ThumbnailHelperTest, TapsWithinTheResetTimeRunTheActionOnce) {
    ThumbnailHelper* tile = MakeTile();
    int runs = 0;
    tile->SetDetails("Cat", "t/cat.png", {}, [&runs] { ++runs; });
    auto& button = tile->GetComponent<engine::Button>()->onClick;

    button.Invoke();
    EXPECT_EQ(Sounded(), (std::vector<std::string>{"OnClick"}));
    engine.RunForSeconds(0.5);
    button.Invoke();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Sounded(), std::vector<std::string>{});
    engine.RunForSeconds(0.6);
    button.Invoke();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(Sounded(), (std::vector<std::string>{"OnClick"}));
}

TEST_F(ThumbnailHelperTest, AToggleTileIgnoresBeingSwitchedOff) {
    ThumbnailHelper* tile = MakeTile(true);
    int runs = 0;
    tile->SetDetails("Cat", "t/cat.png", {}, [&runs] { ++runs; });
    auto* toggle = tile->GetComponent<engine::Toggle>();

    toggle->SetIsOn(true);
    engine.RunForSeconds(1.1);
    // The reset time is over by now, so a count that stays at 1 shows that switching off is
    // ignored in itself. Switching on again at once does run, so the ignored change starts no new
    // waiting time.
    toggle->SetIsOn(false);
    EXPECT_EQ(runs, 1);
    toggle->SetIsOn(true);
    EXPECT_EQ(runs, 2);
}

TEST_F(ThumbnailHelperTest, ProgressFillsTheRingOnlyWhileADownloadIsFollowed) {
    ThumbnailHelper* tile = MakeTile();
    std::vector<float> fractions;
    std::vector<bool> downloading;
    int starts = 0;
    tile->Downloading.AddListener([&](float f) { fractions.push_back(f); });
    tile->IfDownloading.AddListener([&](bool on) { downloading.push_back(on); });
    tile->OnDownloadStarts.AddListener([&] { ++starts; });
    tile->SetThumbnailState(false);

    // IsDownloading is still false, so the value is dropped: the ring stays hidden and no fraction
    // goes out.
    tile->ShowProgress(50);
    EXPECT_FALSE(Shown(tile->LoaderImage));
    EXPECT_TRUE(fractions.empty());
    EXPECT_EQ(downloading, (std::vector<bool>{false}));

    tile->IsDownloading = true;
    // Progress comes in as a percentage and goes out as a fraction, 50 becoming 0.5. The repeated
    // call sends the fraction again, but the start of the download and the change to downloading
    // are reported once.
    tile->ShowProgress(50);
    tile->ShowProgress(50);
    EXPECT_TRUE(Shown(tile->LoaderImage));
    EXPECT_FALSE(Shown(tile->DownloadIcon));
    EXPECT_FLOAT_EQ(tile->LoaderImage->fillAmount, 0.5f);
    EXPECT_EQ(fractions, (std::vector<float>{0.5f, 0.5f}));
    EXPECT_EQ(downloading, (std::vector<bool>{false, true}));
    EXPECT_EQ(starts, 1);

    // A tile showing its ring stays blocked past the reset time.
    int runs = 0;
    tile->SetDetails("Cat", "t/cat.png", {}, [&runs] { ++runs; });
    tile->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(runs, 0);
}

// The download icon appears in a single row, where downloads are allowed and the content is not
// there yet. With downloads disallowed the tile shows play even for missing content and reports no
// completion, which needs both flags.
TEST_F(ThumbnailHelperTest, TheStatusIconFollowsTheDownloadStateAndTheDownloadSetting) {
    const struct {
        bool allowDownload;
        bool downloaded;
        bool play;
    } cases[] = {
        {true, true, true},
        {true, false, false},
        {false, true, true},
        {false, false, true},
    };
    for (const auto& c : cases) {
        LocalDataManager::SaveData().AllowDownload = c.allowDownload;
        ThumbnailHelper* tile = MakeTile();
        int completed = 0;
        tile->OnDownloadCompleted.AddListener([&completed] { ++completed; });
        tile->SetThumbnailState(c.downloaded);
        tile->SetFreeContent(true);
        // Icons and transparency are read after a second, once changes that take time have ended.
        engine.RunForSeconds(1);

        EXPECT_EQ(Shown(tile->PlayIcon), c.play) << c.allowDownload << c.downloaded;
        EXPECT_EQ(Shown(tile->DownloadIcon), !c.play) << c.allowDownload << c.downloaded;
        EXPECT_FALSE(Shown(tile->LoaderImage));
        EXPECT_EQ(tile->LoaderGroup->alpha, 1);
        EXPECT_EQ(completed, c.allowDownload && c.downloaded ? 1 : 0);
    }
}

TEST_F(ThumbnailHelperTest, TheFavouriteToggleIsSetQuietlyAndReportsChanges) {
    ThumbnailHelper* tile = MakeTile();
    std::vector<bool> reported;
    EXPECT_FALSE(Shown(tile->FavToggle));

    // The heart starts switched on here, yet neither the callback nor the sound fires, so binding
    // a tile to a favourite is not mistaken for a change by the user.
    tile->SetThumbnailState(false, true, true, [&](bool on) { reported.push_back(on); });
    EXPECT_TRUE(Shown(tile->FavToggle));
    EXPECT_TRUE(tile->FavToggle->IsOn());
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(Sounded(), std::vector<std::string>{});

    // This change goes through the toggle's normal event, so the callback hears the new value and
    // the sound is OnArrow, not the OnClick of a tile tap.
    tile->FavToggle->SetIsOn(false);
    EXPECT_EQ(reported, (std::vector<bool>{false}));
    EXPECT_EQ(Sounded(), (std::vector<std::string>{"OnArrow"}));
}

TEST_F(ThumbnailHelperTest, ContentTypeSetsIconFrameAndTitleColorAndAnUnknownTypeKeepsTheIcon) {
    ThumbnailHelper* tile = MakeTile();
    // The frames are attached after the tile was activated, so SetContentType has to look at them
    // when it is called.
    tile->FrameR = scenes::AddBox(&tile->GetSceneObject(), "FrameR", scenes::Palette::Grape, 0);
    tile->FrameL = scenes::AddBox(&tile->GetSceneObject(), "FrameL", scenes::Palette::Grape, 0);
    const auto early = MakeSprite("early");
    const auto late = MakeSprite("late");
    // Two entries carry the Item type. The checks below expect the later one on both frames, so
    // with duplicates the last match wins.
    tile->Frames = {{early, ThumbnailTypes::Item}, {MakeSprite("category"), ThumbnailTypes::Category},
                    {late, ThumbnailTypes::Item}};
    EXPECT_FALSE(Shown(tile->ContentTypeIcon));

    tile->SetContentType(ThumbnailTypes::Item, "ColoringBook");
    EXPECT_TRUE(Shown(tile->ContentTypeIcon));
    EXPECT_EQ(tile->ContentTypeIcon->sprite, coloringIcon);
    EXPECT_EQ(tile->FrameR->sprite, late);
    EXPECT_EQ(tile->FrameL->sprite, late);
    EXPECT_EQ(tile->TitleText->color, ThumbnailHelper::ItemTitleColor);

    // Mystery is not among the supported types. Its name is stored and the title takes the
    // category colour, but the icon stays visible with the earlier sprite.
    tile->SetContentType(ThumbnailTypes::Category, "Mystery");
    EXPECT_EQ(tile->ContentTypeName(), "Mystery");
    EXPECT_TRUE(Shown(tile->ContentTypeIcon));
    EXPECT_EQ(tile->ContentTypeIcon->sprite, coloringIcon);
    EXPECT_EQ(tile->TitleText->color, ThumbnailHelper::CategoryTitleColor);
}

TEST_F(ThumbnailHelperTest, AHybridCellShowsOnlyTheTileOfTheKindItIsBoundTo) {
    SceneObject* cell = scenes::AddUiObject(screen, "Cell");
    cell->SetActive(false);
    auto* hybrid = cell->AddComponent<ThumbnailHybrid>();
    SceneObject* categoryTile = scenes::AddUiObject(cell, "CategoryTile");
    SceneObject* itemTile = scenes::AddUiObject(cell, "ItemTile");
    hybrid->CategoryThumbnail = categoryTile;
    hybrid->ItemThumbnail = itemTile;
    auto* categoryHelper = categoryTile->AddComponent<ThumbnailHelper>();
    auto* itemHelper = itemTile->AddComponent<ThumbnailHelper>();
    // Waking the cell hides both tiles, because it is not bound to a kind yet.
    cell->SetActive(true);
    EXPECT_FALSE(categoryTile->IsActiveSelf());
    EXPECT_FALSE(itemTile->IsActiveSelf());

    EXPECT_EQ(hybrid->SetThumbnailType(ThumbnailTypes::Category), categoryHelper);
    EXPECT_EQ(hybrid->SetThumbnailType(ThumbnailTypes::Item), itemHelper);
    EXPECT_FALSE(categoryTile->IsActiveSelf());
    EXPECT_TRUE(itemTile->IsActiveSelf());

    // ItemMinimal has no tile of its own and shares the one for items, so the visible tile and the
    // returned helper stay the same.
    EXPECT_EQ(hybrid->SetThumbnailType(ThumbnailTypes::ItemMinimal), itemHelper);
    EXPECT_TRUE(itemTile->IsActiveSelf());
    EXPECT_EQ(hybrid->GetThumbnailHelper(), itemHelper);
}

}  // namespace
}  // namespace wobblo
