#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "engine/automation/AutomationScript.hpp"
#include "engine/core/Component.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

class SceneObject;
class Text;

// Plays an automation script as a user would: pointer and key events through Input, waits on
// real time, screenshots at the end of a frame, and expectations about what the screen shows.
// The first step that fails ends the run with a message naming its line; when the script ends
// (or fails) the runner asks the application to quit.
// When a wait of a script runs out: once both the program's clock and the wall clock have passed
// it. On the virtual clock, frames may run far ahead of work that takes real time (a download, a
// decode on a worker, the loopback server), and a busy machine must not turn that into a failed
// step; on the real clock the two are the same.
class ScriptDeadline {
public:
    explicit ScriptDeadline(double seconds);
    bool Passed() const;

private:
    double _clock;
    std::chrono::steady_clock::time_point _wall;
};

class ScriptRunner : public Component {
public:
    struct Outcome {
        bool finished = false;
        bool failed = false;
        std::string message;
    };
    using ScreenshotTaker = std::function<bool(const std::string& path)>;

    // Creates a runner that survives scene changes and starts the script in the next frame.
    static ScriptRunner* Run(AutomationScript script, ScreenshotTaker screenshot, bool quitWhenDone = true);

    const Outcome& GetOutcome() const { return _outcome; }

protected:
    void Start() override;

private:
    Task Play();
    Task Perform(const AutomationStep& step);
    // A tap: down, up, and a frame for what it started.
    Task Press(Vector2 point);
    // Waits until what `find` gives stands still (see IsAtRest) or `deadline` passes;
    // `found` is then the object at rest, or nullptr. The object is looked up anew each frame, as a
    // list may replace the widget showing a text.
    Task WaitUntilAtRest(std::function<SceneObject*()> find, ScriptDeadline deadline, SceneObject*& found);
    void Fail(const AutomationStep& step, const std::string& message);

    AutomationScript _script;
    ScreenshotTaker _screenshot;
    bool _quitWhenDone = true;
    Outcome _outcome;
};

// What a user can see: the object is active, lies at least partly on the screen, and neither its
// canvas groups nor (for a graphic) its colour make it fully transparent.
bool IsVisibleOnScreen(SceneObject& object);
// The first active object with this name that is visible.
SceneObject* FindVisibleObject(std::string_view name);
// A visible text widget showing exactly this text, or containing it.
bool IsTextVisible(std::string_view text);
// The first visible text widget showing or containing this text; nullptr when none does.
Text* FindVisibleText(std::string_view text);
// Whether something is moving the object now: a tween that will end, bound to it or to what holds
// it, or a scroll view holding it that is dragged or still gliding. Endless loops (a pulse, a spin)
// are decoration and never end, so they do not count; where they move the object, its place does.
bool IsBeingMoved(SceneObject& object);
// Whether the text does not fit its rectangle as it is drawn: a line cut with "…", a word broken
// because it is wider than the rectangle, or wrapped lines taller than the rectangle.
bool IsTextCut(Text& text);
// One JSON object a line for every visible text widget: its path of object names, its text, its
// rectangle's size, whether it is cut, and whether it is what a user typed into a field.
std::string DescribeVisibleTexts();
// The visible text widget showing exactly this text that is drawn on top of the others (the
// highest canvas drawing order, then the last drawn); nullptr when none shows it.
Text* FindTopmostText(std::string_view text);

}  // namespace engine
