#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/colouring/ChangeBrushOnClickController.hpp"
#include "app/colouring/ColoringSeams.hpp"
#include "app/colouring/ToolSwitcher.hpp"
#include "app/colouring/WobbloColoringController.hpp"
#include "app/scenes/Scenes.hpp"
#include "app/ui/UiTestSupport.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/storage/PreferenceStore.hpp"
#include "engine/ui/Toggle.hpp"
#include "kit/AdvancedPageConfig.hpp"
#include "kit/BlankPageConfig.hpp"
#include "kit/CanvasController.hpp"
#include "kit/KitState.hpp"
#include "kit/LineConfig.hpp"

namespace testsupport {

// A page drawn in memory: a square outline around the middle, so the page has two areas.
class SquarePage : public kit::AdvancedPageConfig {
public:
    SquarePage() {
        SetName("square");
        _outline = std::make_shared<engine::Texture>(320, 240);
        for (int y = 60; y < 180; ++y)
            for (int x = 80; x < 240; ++x)
                if (y < 64 || y >= 176 || x < 84 || x >= 236) _outline->SetPixel(x, y, engine::Color::Black());
    }
    engine::Vector2 GetSize() override { return {320, 240}; }
    std::shared_ptr<engine::Texture> OutlineTexture() override { return _outline; }
    std::shared_ptr<engine::Texture> RegionTexture() override { return nullptr; }

private:
    std::shared_ptr<engine::Texture> _outline;
};

// The colouring screen built from its scene data on the page in the kit's shared state, with
// the sounds it asks for recorded. It keeps its record and pictures in a data folder of its own.
class ColoringScreenTest : public AppUiTest {
protected:
    ColoringScreenTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wobblo-colouring-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        _root = pattern;
        engine::DataFolder::Override(_root);
        engine::PreferenceStore::ResetDefault();
        kit::KitState::Reset();
        wobblo::ColoringSeams::Reset();
        wobblo::ColoringSeams::TriggerAudio = [this](const std::string& tag) { sounds.push_back("play " + tag); };
        wobblo::ColoringSeams::StopAudio = [this](const std::string& tag) { sounds.push_back("stop " + tag); };
        wobblo::scenes::RegisterColoringScene();
        engine::SceneManager::RegisterScene("MainMenu", [](engine::Scene&) {});
    }
    ~ColoringScreenTest() override {
        wobblo::ColoringSeams::Reset();
        kit::KitState::Reset();
        engine::Input::SetMultiTouchEnabled(false);
        // Pictures still being written go before their folder does.
        engine::SceneManager::LoadScene("MainMenu");
        engine.RunFrames(2);
        engine::PreferenceStore::ResetDefault();
        engine::DataFolder::Override({});
        std::error_code error;
        std::filesystem::remove_all(_root, error);
    }

    // Opens from the catalogue, as a tap does: leaving a colouring screen clears the page flags.
    void Open(std::shared_ptr<kit::PageConfig> page, bool neon = false, bool advancedEraser = false,
              const char* scene = "WobbloColoring") {
        engine::SceneManager::LoadScene("MainMenu");
        engine.RunFrames(2);
        kit::KitState::selectedPage = std::move(page);
        kit::KitState::neonMode = neon;
        kit::KitState::advancedEraser = advancedEraser;
        engine::SceneManager::LoadScene(scene);
        engine.RunForSeconds(1);
        controller = &wobblo::WobbloColoringController::Instance();
        canvas = controller->GetCanvasController();
        line = controller->Config.Get();
    }

    engine::SceneObject* Object(const std::string& name, bool includeInactive = true) {
        return engine::Engine::Current().FindSceneObject(name, includeInactive);
    }
    engine::Toggle* Tool(const std::string& name) { return Object(name)->GetComponent<engine::Toggle>(); }
    // A tap on a tool as a finger makes it: the toggle switches, the tool is selected.
    void TapTool(const std::string& name) {
        engine::Toggle* toggle = Tool(name);
        toggle->SetIsOn(true);
        toggle->GetSceneObject().GetComponent<wobblo::ChangeBrushOnClickController>()->Select();
        Settle();
    }
    std::string Brush() const { return line->BrushName(); }
    void Stroke(engine::Vector2 from, engine::Vector2 to) {
        canvas->BeginStroke(from);
        canvas->MoveStroke(to);
        canvas->EndStroke();
        engine.RunFrame();
    }

    wobblo::WobbloColoringController* controller = nullptr;
    kit::CanvasController* canvas = nullptr;
    kit::LineConfig* line = nullptr;
    std::vector<std::string> sounds;
    std::filesystem::path _root;
};

}  // namespace testsupport
