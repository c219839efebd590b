#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/catalogue/CategorySystemInfo.hpp"
#include "app/catalogue/ThumbnailHelper.hpp"
#include "app/catalogue/ThumbnailHybrid.hpp"
#include "app/core/Utilities.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/ui/UIPanel.hpp"
#include "app/ui/UiTestSupport.hpp"
#include "app/ui/lists/UIScrollable.hpp"
#include "engine/net/Reachability.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/storage/PreferenceStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "support/ScratchFolder.hpp"

namespace testsupport {

// A catalogue screen in a scratch data folder: its documents are stored as the configuration
// reader finds them, and its lists, tiles and sub-level panels are small plain versions of the
// app's templates.
class CatalogueScreenTest : public AppUiTest {
protected:
    using SceneObject = engine::SceneObject;

    explicit CatalogueScreenTest(const char* folderPrefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(folderPrefix) + "-XXXXXX")).string();
        _root = testsupport::MakeScratchFolder(pattern);
        engine::DataFolder::Override(_root);
        engine::PreferenceStore::ResetDefault();
        wobblo::LocalDataManager::Forget();
    }
    ~CatalogueScreenTest() override {
        engine::Reachability::SetOverride(std::nullopt);
        wobblo::LocalDataManager::LocateDownloadedFile = nullptr;
        wobblo::LocalDataManager::Forget();
        engine::DataFolder::Override({});
        engine::PreferenceStore::ResetDefault();
        std::filesystem::remove_all(_root);
    }

    // Stores `document` as the configuration `name` and lets the reader find it.
    void StoreDocument(const std::string& name, const std::string& document) {
        FindDocuments();
        wobblo::LocalDataManager::SaveData().MainConfigData[name] = name;
        wobblo::Utilities::SaveJson(document, name, _root / "Documents", ".json");
    }
    void FindDocuments() {
        wobblo::LocalDataManager::LocateDownloadedFile =
            [this](const std::string& url) -> std::optional<wobblo::LocalDataManager::StoredFile> {
            return wobblo::LocalDataManager::StoredFile{_root / "Documents", url, ".json"};
        };
    }

    // A vertical scroll list that shows every tile of the small levels here at once.
    static wobblo::UIScrollable* AddList(SceneObject* panel) {
        using namespace wobblo;
        SceneObject* view = scenes::AddUiObject(panel, "List");
        scenes::Stretch(view);
        SceneObject* viewport = scenes::AddUiObject(view, "Viewport");
        SceneObject* content = scenes::AddUiObject(viewport, "Content");
        auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
        layout->childForceExpandWidth = layout->childForceExpandHeight = false;
        auto* scroll = view->AddComponent<engine::ScrollRect>();
        scroll->viewport = scenes::Stretch(viewport);
        scroll->content = scenes::Stretch(content);
        scroll->horizontal = false;
        return view->AddComponent<UIScrollable>();
    }

    // A tile with a title and a button; `withStatus` adds the status area and the heart.
    static SceneObject* AddTile(SceneObject& cell, const std::string& name, bool withStatus) {
        using namespace wobblo;
        SceneObject* tile = scenes::AddUiObject(&cell, name);
        auto* helper = tile->AddComponent<ThumbnailHelper>();
        helper->TitleText = scenes::AddLabel(tile, "Title", "", 20, scenes::Palette::Ink);
        if (withStatus) {
            helper->LoaderGroup = scenes::AddUiObject(tile, "Status")->AddComponent<engine::CanvasGroup>();
            helper->FavToggle = scenes::AddUiObject(tile, "Fav")->AddComponent<engine::Toggle>();
        }
        tile->AddComponent<engine::Button>();
        return tile;
    }

    static engine::Template HybridTemplate(bool withStatus) {
        return engine::Template("Tile", [withStatus](SceneObject& cell) {
            cell.AddComponent<engine::RectTransform>()->sizeDelta = {300, 80};
            auto* hybrid = cell.AddComponent<wobblo::ThumbnailHybrid>();
            hybrid->CategoryThumbnail = AddTile(cell, "CategoryTile", withStatus);
            hybrid->ItemThumbnail = AddTile(cell, "ItemTile", withStatus);
        });
    }

    static engine::Template SubLevelTemplate() {
        return engine::Template("SubLevel", [](SceneObject& object) {
            using namespace wobblo;
            object.AddComponent<engine::RectTransform>();
            scenes::Stretch(&object);
            auto* panel = object.AddComponent<UIPanel>();
            panel->isActiveOnStart = false;
            panel->PanelTitle = scenes::AddLabel(&object, "Title", "", 40, scenes::Palette::Ink);
            panel->ContentHolder = AddList(&object);
        });
    }

    // The screen object with its canvas and the root panel with its list; the category system is
    // added (switched off) so that the caller can set it up before it starts.
    wobblo::CategorySystemInfo* MakeScreen(const std::string& configName, wobblo::UIPanel* nav) {
        wobblo::UIPanel* rootPanel = MakePanel("Root", screen, true);
        rootPanel->ContentHolder = AddList(&rootPanel->GetSceneObject());
        screen->SetActive(false);
        auto* system = screen->AddComponent<wobblo::CategorySystemInfo>();
        system->ConfigDataName = configName;
        system->CategoryRoot = nav;
        system->CategoryContent = rootPanel;
        system->SubCategoryPanelTemplate = SubLevelTemplate();
        return system;
    }
    SceneObject* NewScreen() {
        screen = SceneObject::Create("Catalogue");
        wobblo::scenes::MakeCanvas(*screen, 0);
        return screen;
    }

    std::filesystem::path _root;
    SceneObject* screen = nullptr;
};

}  // namespace testsupport
