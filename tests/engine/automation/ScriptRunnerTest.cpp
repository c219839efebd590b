/*
 * Runs small automation scripts against a live interface and checks what they tapped or how they
 * failed. The fixture builds labelled buttons that append their names to `clicked`, and Play
 * parses a script, starts a runner and turns frames until the runner reports that it has finished.
 * The tests then compare the clicks and the outcome's message. Waits involve two clocks, the
 * engine's virtual one and the wall clock, which is why the frame limit in Play is so large.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/automation/ScriptRunner.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "support/EngineFixture.hpp"

namespace engine {
namespace {

// Buttons labelled by text widgets on canvases of their own, and a script that taps them.
class ScriptRunnerTest : public testsupport::EngineTest {
protected:
    // Fixes the screen size that the button positions rely on: {960, 540}, used by several tests,
    // is its centre.
    ScriptRunnerTest() { Screen::Set(1920, 1080, 96); }

    // A button with a label on a canvas of this drawing order, centred at `centre` (from the
    // bottom-left), or under `parent` on its canvas.
    SceneObject* LabelledButton(const std::string& name, const std::string& label, int order, Vector2 centre,
                                SceneObject* parent = nullptr) {
        // With a parent given, `order` is not used: the button is drawn on the parent's canvas.
        if (parent == nullptr) {
            parent = SceneObject::Create(name + "Canvas");
            parent->AddComponent<Canvas>()->sortingOrder = order;
        }
        SceneObject* object = SceneObject::Create(name, parent);
        auto* rect = object->AddComponent<RectTransform>();
        // Both anchors sit in the bottom-left corner, so the position below counts from there and
        // sizeDelta is the full size.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->anchoredPosition = centre;
        rect->sizeDelta = {300, 120};
        object->AddComponent<Image>();
        // The name is captured by value, because the reference passed in may be gone by the time
        // of the click.
        object->AddComponent<Button>()->onClick.AddListener([this, name] { clicked.push_back(name); });
        SceneObject* text = SceneObject::Create("Label", object);
        auto* textRect = text->AddComponent<RectTransform>();
        textRect->anchorMin = {0, 0};
        textRect->anchorMax = {1, 1};
        auto* widget = text->AddComponent<Text>();
        widget->SetText(label);
        // The label covers the whole button, so it must let the tap through to the button's image.
        widget->raycastTarget = false;
        return object;
    }

    // A row of tiles on a menu that starts `offset` to the right of its place.
    RectTransform& Menu(float offset) {
        SceneObject* root = SceneObject::Create("MenuCanvas");
        root->AddComponent<Canvas>();
        SceneObject* menu = SceneObject::Create("Menu", root);
        auto* rect = menu->AddComponent<RectTransform>();
        rect->StretchToParent();
        rect->anchoredPosition = {offset, 0};
        const char* names[] = {"Animals", "Vehicles", "Nature", "Treats"};
        // Tiles are 300 wide and 350 apart, so their centres lie at 300, 650, 1000 and 1350 with
        // gaps of 50. A tap aimed at a place the menu has since left can miss its tile or hit
        // another.
        for (int i = 0; i < 4; ++i) LabelledButton(names[i], names[i], 0, {300.0f + 350 * i, 540}, menu);
        return *rect;
    }

    // Plays a script to its end and returns the outcome, failed or not. It takes no screenshots,
    // as no function for them is passed.
    ScriptRunner::Outcome Play(const std::string& text) {
        std::string error;
        auto script = AutomationScript::Parse(text, error);
        EXPECT_TRUE(script) << error;
        ScriptRunner* runner = ScriptRunner::Run(*script, nullptr, false);
        // Frames are many: a wait's time also runs on the wall clock.
        engine.RunUntil([runner] { return runner->GetOutcome().finished; }, 10'000'000);
        return runner->GetOutcome();
    }

    std::vector<std::string> clicked;
};

TEST_F(ScriptRunnerTest, TapTextTapsTheTopmostWidgetShowingExactlyThatText) {
    LabelledButton("Behind", "Go", 0, {960, 540});
    LabelledButton("InFront", "Go", 10, {960, 540});
    LabelledButton("Longer", "Go on", 20, {300, 300});
    // The third button lies on the highest canvas, but its text only begins with "Go"; the first
    // tap must pass it over and choose between the two exact matches by drawing order.
    const ScriptRunner::Outcome outcome = Play("tap-text \"Go\"\ntap-text \"Go on\"\n");
    EXPECT_FALSE(outcome.failed) << outcome.message;
    EXPECT_EQ(clicked, (std::vector<std::string>{"InFront", "Longer"}));
}

// Places the menu all at once a few frames after it shows, as a layout pass does.
struct JumpLater : Component {
    int frames = 0;
    void Update() override {
        // The count passes 2 once, so the menu is moved a single time and then left alone.
        if (++frames == 2) GetSceneObject().GetComponent<RectTransform>()->anchoredPosition = {0, 0};
    }
};

TEST_F(ScriptRunnerTest, ATapLandsOnItsTileWhileTheMenuIsStillComingIn) {
    struct Case {
        const char* name;
        const char* script;
        // Sets the menu moving, or puts it in place, after it is built and before the script
        // starts.
        std::function<void(RectTransform&)> move;
    };
    const auto slide = [](RectTransform& menu) { tween::AnchorMoveX(menu, 0, 0.25f); };
    const Case cases[] = {
        {"a text waited for, the menu sliding in", "wait-for-text \"Animals\" 5\ntap-text \"Animals\"\n", slide},
        {"a text tapped at once, the menu sliding in", "tap-text \"Animals\"\n", slide},
        {"an object waited for, the menu sliding in", "wait-for \"Animals\" 5\ntap \"Animals\"\n", slide},
        {"a menu its layout places a few frames late", "wait-for-text \"Animals\" 5\ntap-text \"Animals\"\n",
         [](RectTransform& menu) { menu.GetSceneObject().AddComponent<JumpLater>(); }},
        {"a tile that pulses for ever on a menu at rest", "wait-for-text \"Animals\" 5\ntap-text \"Animals\"\n",
         [](RectTransform& menu) {
             // The menu stands still and only the tile's scale changes, for ever. A runner that
             // waited for the tile to stop changing altogether would not get to tap it.
             menu.anchoredPosition = {0, 0};
             tween::Scale(*engine::Engine::Current().FindSceneObject("Animals"), 1.1f, 0.3f)
                 .SetLoops(-1, tween::LoopType::Yoyo);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicked.clear();
        // "Animals" starts at 300 + 1600 = 1900, so its centre is just inside the 1920-wide
        // screen. It can be found at once, but a tap there would miss after the menu has moved on.
        RectTransform& menu = Menu(1600);
        c.move(menu);
        const ScriptRunner::Outcome outcome = Play(c.script);
        EXPECT_FALSE(outcome.failed) << outcome.message;
        EXPECT_EQ(clicked, (std::vector<std::string>{"Animals"}));
        // Removes the whole canvas before the next case, so that looking for "Animals" by name or
        // text cannot find an old tile.
        DestroyImmediate(menu.GetSceneObject().GetParent());
    }
}

TEST_F(ScriptRunnerTest, TapTextFailsClearlyWhenNoVisibleTextShowsIt) {
    LabelledButton("Hidden", "Secret", 0, {960, 540});
    engine::Engine::Current().FindSceneObject("Hidden")->SetActive(false);
    // Contains the wanted text without being equal to it, so a search for parts of texts would
    // wrongly tap this one.
    LabelledButton("Near", "Secrets", 0, {300, 300});
    const ScriptRunner::Outcome outcome = Play("tap-text \"Secret\"\n");
    EXPECT_TRUE(outcome.failed);
    // The message gives the script line, the command as written and the reason, so a failed script
    // can be put right from it alone.
    EXPECT_EQ(outcome.message, "script line 1 (tap-text \"Secret\"): no visible text shows exactly \"Secret\"");
    EXPECT_TRUE(clicked.empty());
}

TEST_F(ScriptRunnerTest, WaitForSceneWaitsUntilTheSceneIsActiveOrItsTimeIsUp) {
    SceneManager::RegisterScene("Later", [](Scene&) {});
    SceneObject* starter = SceneObject::Create("Starter");
    // The starter's own callback loads the new scene, so it is kept from going away with the old
    // one.
    KeepAcrossScenes(starter);
    struct LoadLater : Component {
        // The load comes half a second in, well after the script has begun to wait and well before
        // its five seconds are up.
        void Start() override { Invoke("load", 0.5f, [] { SceneManager::LoadScene("Later"); }); }
    };
    starter->AddComponent<LoadLater>();
    ScriptRunner::Outcome outcome = Play("wait-for-scene \"Later\" 5\n");
    EXPECT_FALSE(outcome.failed) << outcome.message;
    EXPECT_EQ(SceneManager::GetActiveScene().GetName(), "Later");

    outcome = Play("wait-for-scene \"Never\" 0.2\n");
    EXPECT_TRUE(outcome.failed);
    EXPECT_NE(outcome.message.find("the scene \"Never\" was not active within"), std::string::npos) << outcome.message;
    // Still "Later" from the first half of the test: the message also names the scene that was
    // active instead.
    EXPECT_NE(outcome.message.find("(active: \"Later\")"), std::string::npos) << outcome.message;
}

TEST_F(ScriptRunnerTest, AWaitOnTheVirtualClockAlsoGivesRealTimeToWorkThatTakesIt) {
    // A download or a worker finishes in wall time while virtual frames race ahead: each frame
    // here takes a millisecond, so 0.3 s of the program's clock pass in about 18 ms.
    SceneObject* button = LabelledButton("Later", "Not yet", 0, {960, 540});
    struct ReadyAfterWallTime : Component {
        Text* label = nullptr;
        // Set when the component is made: 150 ms of wall time, far more than the 18 ms or so in
        // which the virtual clock uses up the wait.
        std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
        void Update() override {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (std::chrono::steady_clock::now() >= at) label->SetText("Ready");
        }
    };
    button->AddComponent<ReadyAfterWallTime>()->label = button->GetChildren().front()->GetComponent<Text>();
    // Succeeds only because the wait also lasts 0.3 s on the wall clock, twice what the label
    // needs.
    ScriptRunner::Outcome outcome = Play("wait-for-text \"Ready\" 0.3\n");
    EXPECT_FALSE(outcome.failed) << outcome.message;

    const auto start = std::chrono::steady_clock::now();
    outcome = Play("wait-for-text \"Never\" 0.1\n");
    EXPECT_TRUE(outcome.failed);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100))
        << "a wait that fails has given the wall clock its time too";
}

TEST_F(ScriptRunnerTest, ScreenshotMakesTheFolderItNames) {
    // The process id keeps test programs running at the same time out of each other's folders.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("shots-" + std::to_string(::getpid()));
    // A folder left from an earlier run would hide a runner that does not make it.
    std::filesystem::remove_all(folder);
    std::vector<std::string> taken;
    std::string error;
    auto script = AutomationScript::Parse("screenshot " + (folder / "a" / "menu.png").string() + "\n", error);
    ASSERT_TRUE(script) << error;
    // Takes the place of a real capture: it notes the path and reports success only if the folder
    // is already there, so the runner must have made it before the call. No picture is written.
    ScriptRunner* runner = ScriptRunner::Run(*script, [&taken](const std::string& path) {
        taken.push_back(path);
        return std::filesystem::is_directory(std::filesystem::path(path).parent_path());
    }, false);
    engine.RunUntil([runner] { return runner->GetOutcome().finished; }, 2000);
    EXPECT_FALSE(runner->GetOutcome().failed) << runner->GetOutcome().message;
    EXPECT_EQ(taken, (std::vector<std::string>{(folder / "a" / "menu.png").string()}));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine
