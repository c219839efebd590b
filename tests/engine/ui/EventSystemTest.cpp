/*
 * Checks which objects hear which pointer and selection events, and in what order. Recorder and
 * DragRecorder append a line to a shared journal for each event they handle; the fixture owns the
 * list behind it, and Take hands over what has gathered since the last look. A test lays out
 * boxes, runs a frame, drives the pointer through the helpers of UITest and compares the lines.
 * The double-click, event trigger and pointer-over-UI tests read counters or the event system
 * itself instead.
 */
#include "engine/ui/EventSystem.hpp"

#include <string>
#include <vector>

#include "engine/ui/Button.hpp"
#include "engine/ui/EventTrigger.hpp"
#include "tests/engine/ui/UITestSupport.hpp"

namespace {

using engine::PointerEventData;
using engine::Vector2;

// The engine creates the recorders, so they find their list through this pointer rather than a
// constructor argument. It is set only while an EventSystemTest exists, and Note uses it
// unchecked.
std::vector<std::string>* journal = nullptr;

// Writes every event it hears as "<object>.<event>".
class Recorder : public engine::Component,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::ISelectHandler,
                 public engine::IDeselectHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
    void OnPointerExit(PointerEventData&) override { Note("Exit"); }
    void OnPointerDown(PointerEventData&) override { Note("Down"); }
    void OnPointerUp(PointerEventData&) override { Note("Up"); }
    void OnPointerClick(PointerEventData& e) override {
        Note("Click");
        // The journal has no room for the count, so the last one is kept here for the multi-click
        // test.
        lastClickCount = e.clickCount;
    }
    void OnSelect(PointerEventData&) override { Note("Select"); }
    void OnDeselect(PointerEventData&) override { Note("Deselect"); }
    int lastClickCount = 0;

private:
    void Note(const char* what) { journal->push_back(GetName() + "." + what); }
};

// Kept apart from Recorder so that an object can take presses without taking drags, or the other
// way round, as the item and the list in the drag test do.
class DragRecorder : public engine::Component,
                     public engine::IInitializePotentialDragHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
public:
    void OnInitializePotentialDrag(PointerEventData&) override { Note("InitDrag"); }
    void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Note("Drag"); }
    void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }

private:
    void Note(const char* what) { journal->push_back(GetName() + "." + what); }
};

class EventSystemTest : public testsupport::UITest {
protected:
    EventSystemTest() { journal = &events; }
    ~EventSystemTest() override { journal = nullptr; }

    // Swapping empties the list, so an expectation covers only the events since the previous Take.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(EventSystemTest, ATapEntersPressesReleasesAndClicks) {
    Box("A", nullptr, {300, 300}, {100, 100})->AddComponent<Recorder>();
    engine.RunFrame();

    MoveTo({300, 300});
    EXPECT_EQ(Take(), (Events{"A.Enter"}));
    Press({300, 300});
    EXPECT_EQ(Take(), (Events{"A.Down"}));
    Release({300, 300});
    EXPECT_EQ(Take(), (Events{"A.Up", "A.Click"}));
    MoveTo({800, 800});
    EXPECT_EQ(Take(), (Events{"A.Exit"}));
}

TEST_F(EventSystemTest, MovingBetweenSiblingsKeepsTheParentEntered) {
    engine::SceneObject* parent = Box("P", nullptr, {500, 500}, {400, 200});
    parent->AddComponent<Recorder>();
    // Child positions count from the parent's bottom-left corner, here (300, 400), so A is centred
    // on (400, 500) and B on (600, 500).
    Box("A", parent, {100, 100}, {100, 100})->AddComponent<Recorder>();
    Box("B", parent, {300, 100}, {100, 100})->AddComponent<Recorder>();
    engine.RunFrame();

    MoveTo({400, 500});
    EXPECT_EQ(Take(), (Events{"A.Enter", "P.Enter"}));
    MoveTo({600, 500});
    // The parent contains both boxes, so the move between them gives it neither an exit nor a
    // second enter.
    EXPECT_EQ(Take(), (Events{"A.Exit", "B.Enter"}));
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestParentThatTakesThem) {
    engine::SceneObject* button = Box("Button", nullptr, {500, 500}, {200, 200});
    button->AddComponent<Recorder>();
    // The label covers the button's centre and is hit first, but it has no handlers, so the events
    // go up to the button.
    Box("Label", button, {100, 100}, {100, 100});
    engine.RunFrame();

    Tap({500, 500});
    EXPECT_EQ(Take(), (Events{"Button.Enter", "Button.Down", "Button.Up", "Button.Click"}));
}

TEST_F(EventSystemTest, AClickNeedsTheReleaseOnThePressedObject) {
    Box("A", nullptr, {300, 300}, {100, 100})->AddComponent<Recorder>();
    Box("B", nullptr, {600, 300}, {100, 100})->AddComponent<Recorder>();
    engine.RunFrame();

    Press({300, 300});
    MoveTo({600, 300});
    Release({600, 300});
    // The release goes to A, which took the press, although the pointer is over B by then. Neither
    // box gets a click.
    EXPECT_EQ(Take(), (Events{"A.Enter", "A.Down", "A.Exit", "B.Enter", "A.Up"}));
}

TEST_F(EventSystemTest, ADragStartsPastTheThresholdAndCancelsTheClick) {
    engine::SceneObject* list = Box("List", nullptr, {500, 500}, {400, 400});
    list->AddComponent<DragRecorder>();
    Box("Item", list, {200, 200}, {100, 100})->AddComponent<Recorder>();
    engine.RunFrame();

    Press({500, 500});
    // The item has no drag handlers, so the list above it becomes the drag candidate as soon as
    // the press lands.
    EXPECT_EQ(Take(), (Events{"Item.Enter", "Item.Down", "List.InitDrag"}));
    MoveTo({500, 505});
    // Moving 5 px stays within the drag threshold and 15 px goes past it; until then nothing is
    // reported.
    EXPECT_EQ(Take(), Events{});
    MoveTo({500, 515});
    // The pressed item lets go once the list takes the drag.
    EXPECT_EQ(Take(), (Events{"List.BeginDrag", "Item.Up", "List.Drag"}));
    MoveTo({500, 530});
    EXPECT_EQ(Take(), (Events{"List.Drag"}));
    Release({500, 530});
    // The item got its Up when the drag began, so the release brings it neither another Up nor a
    // click.
    EXPECT_EQ(Take(), (Events{"List.EndDrag"}));
}

TEST_F(EventSystemTest, QuickSuccessivePressesCountUp) {
    auto* recorder = Box("A", nullptr, {300, 300}, {100, 100})->AddComponent<Recorder>();
    engine.RunFrame();
    engine::EventSystem::Current().multiClickTime = 0.3;
    struct Case {
        int framesBetween;
        int expectedCount;
    };
    // Each tap takes two frames, press to press.
    for (const Case c : {Case{0, 2}, Case{20, 1}}) {
        SCOPED_TRACE(c.framesBetween);
        // A pause of 30 frames keeps the first tap of a case from counting on from the last tap of
        // the case before.
        engine.RunFrames(30);
        Tap({300, 300});
        EXPECT_EQ(recorder->lastClickCount, 1);
        engine.RunFrames(c.framesBetween);
        Tap({300, 300});
        EXPECT_EQ(recorder->lastClickCount, c.expectedCount);
    }
}

TEST_F(EventSystemTest, PressingElsewhereMovesTheSelection) {
    engine::SceneObject* a = Box("A", nullptr, {300, 300}, {100, 100});
    a->AddComponent<Recorder>();
    Box("B", nullptr, {600, 300}, {100, 100})->AddComponent<Recorder>();
    engine.RunFrame();
    auto& system = engine::EventSystem::Current();

    system.SetSelectedObject(a);
    EXPECT_EQ(Take(), (Events{"A.Select"}));
    EXPECT_EQ(system.GetCurrentSelectedObject(), a);
    Tap({600, 300});
    EXPECT_EQ(Take(), (Events{"B.Enter", "A.Deselect", "B.Down", "B.Up", "B.Click"}));
    // The press on B clears the selection but does not select B, even though its Recorder handles
    // Select.
    EXPECT_EQ(system.GetCurrentSelectedObject(), nullptr);
}

TEST_F(EventSystemTest, AnEventTriggerTakesOnlyTheKindsItListensTo) {
    engine::SceneObject* buttonObject = Box("Button", nullptr, {500, 500}, {200, 200});
    auto* button = buttonObject->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The icon lies over the button's centre, so the tap hits it first. Its trigger listens to
    // down and up but not to click, and the click must still reach the button behind it.
    auto* trigger = Box("Icon", buttonObject, {100, 100}, {100, 100})->AddComponent<engine::EventTrigger>();
    Events heard;
    trigger->AddListener(engine::EventTriggerType::PointerDown, [&](PointerEventData& e) {
        heard.push_back("Down at " + std::to_string(static_cast<int>(e.position.x)));
    });
    trigger->AddListener(engine::EventTriggerType::PointerUp, [&](PointerEventData&) { heard.push_back("Up"); });
    engine.RunFrame();

    Tap({500, 500});
    EXPECT_EQ(heard, (Events{"Down at 500", "Up"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TheEventSystemReportsWhetherThePointerIsOverUI) {
    // The box has no handlers at all; being hit is enough to count as UI under the pointer.
    Box("A", nullptr, {300, 300}, {100, 100});
    engine.RunFrame();
    MoveTo({300, 300});
    EXPECT_TRUE(engine::EventSystem::Current().IsPointerOverUI());
    MoveTo({900, 900});
    EXPECT_FALSE(engine::EventSystem::Current().IsPointerOverUI());
}

}  // namespace
