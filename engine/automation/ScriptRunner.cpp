/*
 * Plays a parsed script frame by frame as a coroutine and holds the queries that judge what is on
 * the screen. Run puts a runner on its own object, Start launches Play, and Play awaits Perform
 * for one step at a time until the steps end or one fails. Perform finds targets through the
 * visibility and text queries, waits for them to stand still where the step needs it, and pushes
 * input events, yielding frames between them so the program can react. Failures travel through the
 * shared outcome, not through return values.
 */
#include "engine/automation/ScriptRunner.hpp"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/render/TextLayout.hpp"
#include "engine/render/TextMetrics.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "engine/tween/TweenManager.hpp"

namespace engine {
namespace {

// Works on a lower-cased copy, so Escape and ESCAPE are the same key. The cast to unsigned char is
// needed because tolower is undefined for negative values.
std::optional<KeyCode> KeyByName(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static const std::map<std::string, KeyCode> keys = {
        {"escape", KeyCode::Escape},   {"back", KeyCode::Escape},      {"return", KeyCode::Return},
        {"enter", KeyCode::Return},    {"backspace", KeyCode::Backspace}, {"delete", KeyCode::Delete},
        {"tab", KeyCode::Tab},         {"space", KeyCode::Space},      {"left", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow}, {"up", KeyCode::UpArrow},      {"down", KeyCode::DownArrow},
        {"home", KeyCode::Home},       {"end", KeyCode::End},          {"f11", KeyCode::F11},
    };
    if (auto it = keys.find(name); it != keys.end()) return it->second;
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        // The offset from 'a' is added to A, so c gives A + 2. This relies on the letters being
        // consecutive in KeyCode, as the digits below must be from Alpha0 on.
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (name[0] - 'a'));
    }
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    }
    return std::nullopt;
}

// Script points count from the top of the screen; the engine's from the bottom.
Vector2 FromScript(float x, float y) { return {x, static_cast<float>(Screen::Height()) - y}; }

// Multiplies the alpha of the enabled groups from the object up to its root: 0.5 inside 0.5 gives
// 0.25. A group that ignores its parents still counts itself, then ends the walk; a disabled group
// neither counts nor ends it.
float GroupAlpha(SceneObject& object) {
    float alpha = 1;
    for (SceneObject* o = &object; o != nullptr; o = o->GetParent()) {
        if (auto* group = o->GetComponent<CanvasGroup>(); group != nullptr && group->IsEnabled()) {
            alpha *= group->alpha;
            if (group->ignoreParentGroups) break;
        }
    }
    return alpha;
}

}  // namespace

bool IsVisibleOnScreen(SceneObject& object) {
    if (!object.IsActiveInHierarchy()) return false;
    // Close to zero counts as zero, so an object at the faint end of a fade is already hidden to
    // the script.
    if (GroupAlpha(object) <= 0.01f) return false;
    if (auto* graphic = object.GetComponent<Graphic>(); graphic != nullptr) {
        if (!graphic->IsEnabled() || graphic->DrawColor().a <= 0.01f) return false;
    }
    auto* rect = object.GetComponent<RectTransform>();
    // Without a rectangle there is nothing to compare with the screen, so being active and not
    // transparent is enough.
    if (rect == nullptr) return true;
    const Rect r = rect->GetWorldRect();
    const Rect screen(0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    // The comparisons are strict, so touching an edge is not enough: on a screen 800 wide, a
    // rectangle starting at x 800 is off it and one starting at 799 is on it. Being covered by
    // another widget is not tested.
    return r.xMax() > screen.x && r.x < screen.xMax() && r.yMax() > screen.y && r.y < screen.yMax() &&
           r.width > 0 && r.height > 0;
}

SceneObject* FindVisibleObject(std::string_view name) {
    // Hidden objects of the same name are passed over, so a visible one later in the list is still
    // found.
    for (auto* rect : Engine::Current().FindObjectsByType<RectTransform>()) {
        SceneObject& object = rect->GetSceneObject();
        if (object.GetName() == name && IsVisibleOnScreen(object)) return &object;
    }
    // The loop has already judged the objects with a RectTransform, so this lookup by name accepts
    // only one without it.
    SceneObject* plain = Engine::Current().FindSceneObject(name);
    return plain != nullptr && plain->GetComponent<RectTransform>() == nullptr && IsVisibleOnScreen(*plain) ? plain
                                                                                                          : nullptr;
}

bool IsTextCut(Text& text) {
    auto* rect = text.GetSceneObject().GetComponent<RectTransform>();
    if (rect == nullptr || text.GetText().empty()) return false;
    const Rect box = rect->GetRect();
    // The size after fitting is measured, so text that shrinks to fit its box is judged at the
    // size it shrinks to.
    const TextStyle style{text.font, text.FittedFontSize(box.width, box.height), text.bold, text.italic};
    // Half a unit of slack: the renderer rounds the box to whole pixels.
    const float width = box.width + 0.5f;
    // Widths are rounded up to whole units because WrapLines works with integers. For a box 100
    // wide the limit is 100.5: a word of 100.2 measures 101 and is too wide, and the wrapping
    // below gets 100.
    auto measure = [&style](std::string_view piece) { return static_cast<int>(std::ceil(TextMetrics::Width(piece, style))); };
    if (!text.wrap) return TextMetrics::Width(text.GetText(), style) > width;
    const std::string& all = text.GetText();
    for (std::size_t start = 0; start < all.size();) {
        // find_first_of gives npos after the last separator, and min turns that into the end of
        // the text. Two separators in a row give an empty piece, which is skipped: "ab  cd" is
        // checked as ab and cd.
        const std::size_t end = std::min(all.find_first_of(" \n", start), all.size());
        if (end > start && measure(std::string_view(all).substr(start, end - start)) > width) return true;
        start = end + 1;
    }
    const std::vector<std::string> lines = WrapLines(all, static_cast<int>(std::floor(width)), measure);
    // A single line is not called cut for its height, however low the box is. More lines must
    // exceed the box by over one unit.
    return lines.size() > 1 && TextMetrics::BlockHeight(lines.size(), style, text.lineSpacing) > box.height + 1;
}

std::string DescribeVisibleTexts() {
    std::string out;
    for (Text* t : Engine::Current().FindObjectsByType<Text>()) {
        if (t->GetText().empty() || !IsVisibleOnScreen(t->GetSceneObject())) continue;
        std::string path;
        // Walking up from the text, each parent is put in front, so the path reads from the root
        // down, such as Menu/Panel/Title.
        for (SceneObject* o = &t->GetSceneObject(); o != nullptr; o = o->GetParent())
            path = o->GetName() + (path.empty() ? "" : "/" + path);
        const Rect box = t->GetSceneObject().GetComponent<RectTransform>() != nullptr
                             ? t->GetSceneObject().GetComponent<RectTransform>()->GetRect()
                             : Rect{};
        // What a user typed is theirs, not the program's: it is marked so.
        SceneObject* holder = t->GetSceneObject().GetParent();
        const auto* field = holder != nullptr ? holder->GetComponent<InputField>() : nullptr;
        // Only the field's own text component, directly below an editable InputField, is marked;
        // another text beside it, such as a hint, is not.
        const bool typed = field != nullptr && !field->readOnly && field->textComponent.Get() == t;
        nlohmann::json line = {{"object", path}, {"text", t->GetText()}, {"width", box.width}, {"height", box.height},
                               {"cut", IsTextCut(*t)}, {"typed", typed}};
        // The indent of -1 keeps the object on one line, and line breaks inside the text come out
        // escaped. Bytes that are not valid UTF-8 are replaced, where the default handler would
        // throw.
        out += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    }
    return out;
}

bool IsTextVisible(std::string_view text) { return FindVisibleText(text) != nullptr; }

// Finds the text as a part of the widget's, so "Play" also matches "Play again". FindTopmostText
// below wants the whole text to be equal.
Text* FindVisibleText(std::string_view text) {
    for (Text* t : Engine::Current().FindObjectsByType<Text>())
        if (t->GetText().find(text) != std::string::npos && IsVisibleOnScreen(t->GetSceneObject())) return t;
    return nullptr;
}

// Looks at the parents too, because a panel sliding in carries its children along while they have
// no tween of their own.
bool IsBeingMoved(SceneObject& object) {
    for (SceneObject* o = &object; o != nullptr; o = o->GetParent()) {
        if (tween::TweenManager::IsTweeningToAnEnd(*o)) return true;
        // A tween may be bound to a component instead of its object, so both are asked.
        for (const auto& component : o->Components())
            if (tween::TweenManager::IsTweeningToAnEnd(*component)) return true;
        const auto* scroll = o->GetComponent<ScrollRect>();
        // The velocity must be exactly zero, so even a slow glide counts as movement.
        if (scroll != nullptr && scroll->IsEnabled() && (scroll->IsDragging() || !(scroll->GetVelocity() == Vector2{})))
            return true;
    }
    return false;
}

Text* FindTopmostText(std::string_view text) {
    Text* top = nullptr;
    // The first match is taken whatever its order, so this zero does not shut out negative orders.
    // With orders 0, 5, 5 and 1, the third text wins.
    int topOrder = 0;
    for (Text* t : Engine::Current().FindObjectsByType<Text>()) {
        if (t->GetText() != text || !IsVisibleOnScreen(t->GetSceneObject())) continue;
        int order = 0;
        // Only a canvas on the root object sets the order; a nested canvas is passed over, and a
        // text without a root canvas has order 0.
        for (SceneObject* o = &t->GetSceneObject(); o != nullptr; o = o->GetParent())
            if (auto* canvas = o->GetComponent<Canvas>(); canvas != nullptr && o->GetParent() == nullptr)
                order = canvas->sortingOrder;
        // Objects come in drawing order within a canvas, so a later one of equal order is on top.
        if (top == nullptr || order >= topOrder) {
            top = t;
            topOrder = order;
        }
    }
    return top;
}

ScriptRunner* ScriptRunner::Run(AutomationScript script, ScreenshotTaker screenshot, bool quitWhenDone) {
    SceneObject* holder = SceneObject::Create("AutomationScript");
    KeepAcrossScenes(holder);
    auto* runner = holder->AddComponent<ScriptRunner>();
    // The fields are set after AddComponent, which is in time because Play first reads them once
    // Start has run.
    runner->_script = std::move(script);
    runner->_screenshot = std::move(screenshot);
    runner->_quitWhenDone = quitWhenDone;
    return runner;
}

void ScriptRunner::Start() { StartTask(Play()); }

// The outcome is marked finished after a failure as well, so a reader must check failed to tell
// the two ends apart. It is complete before Quit is called.
Task ScriptRunner::Play() {
    // Perform holds a reference to the step across frames, so the list of steps must not change
    // while the script runs.
    for (const AutomationStep& step : _script.steps) {
        co_await Perform(step);
        if (_outcome.failed) break;
    }
    _outcome.finished = true;
    if (!_outcome.failed) Log::Info("script finished: " + std::to_string(_script.steps.size()) + " steps");
    if (_quitWhenDone) Application::Quit();
}

void ScriptRunner::Fail(const AutomationStep& step, const std::string& message) {
    _outcome.failed = true;
    _outcome.message = "script line " + std::to_string(step.line) + " (" + step.source + "): " + message;
    Log::Error(_outcome.message);
}

// The pointer is moved before the button goes down, and the release comes a frame later, so that a
// frame passes with the button held. The last two frames let the program react before the next
// step looks at the screen.
Task ScriptRunner::Press(Vector2 point) {
    Input::PushMouseMove(point);
    Input::PushMouseButton(0, true, point);
    co_await NextFrame();
    Input::PushMouseButton(0, false, point);
    co_await NextFrame();
    co_await NextFrame();
}

namespace {

// Frames in a row an object must keep its place to count as at rest: a layout that settles in the
// frame after a list is filled moves its cells once more, which one frame alone would not show.
constexpr int kFramesAtRest = 3;
// How long a tap waits for its target to come to rest; a wait step uses its own timeout.
constexpr double kTapRestSeconds = 10;

// An object without a RectTransform gives the same empty rectangle each time, so for it only
// IsBeingMoved can hold up the wait.
Rect PlaceOf(SceneObject& object) {
    auto* rect = object.GetComponent<RectTransform>();
    return rect != nullptr ? rect->GetWorldRect() : Rect{};
}

bool SamePlace(const Rect& a, const Rect& b) {
    constexpr float kSlack = 0.5f;
    return std::abs(a.x - b.x) <= kSlack && std::abs(a.y - b.y) <= kSlack && std::abs(a.width - b.width) <= kSlack &&
           std::abs(a.height - b.height) <= kSlack;
}

}  // namespace

// Both ends are fixed here, so the time runs from construction and a copy keeps the same end. The
// cast turns fractional seconds into whole ticks of the steady clock.
ScriptDeadline::ScriptDeadline(double seconds)
    : _clock(Time::RealtimeSinceStartup() + seconds),
      _wall(std::chrono::steady_clock::now() +
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds))) {}

// The later clock decides: if 10 seconds pass on the program's clock within 2 real ones, the
// deadline holds for 8 more.
bool ScriptDeadline::Passed() const {
    return Time::RealtimeSinceStartup() >= _clock && std::chrono::steady_clock::now() >= _wall;
}

// The function and the deadline are taken by value because the coroutine outlives the call
// expression that made them. The result goes to a variable of the caller, which must stay alive
// until the await ends.
Task ScriptRunner::WaitUntilAtRest(std::function<SceneObject*()> find, ScriptDeadline deadline, SceneObject*& found) {
    found = nullptr;
    SceneObject* watched = nullptr;
    Rect last;
    int framesStill = 0;
    for (;;) {
        SceneObject* object = find();
        if (object != nullptr && !IsBeingMoved(*object)) {
            const Rect place = PlaceOf(*object);
            // The first sight of an object counts 0, so it takes four sights in a row (0, 1, 2, 3)
            // to reach kFramesAtRest. A different object or a changed place starts again at 0. The
            // old pointer is compared but not followed, so the object behind it may be gone.
            framesStill = object == watched && SamePlace(place, last) ? framesStill + 1 : 0;
            watched = object;
            last = place;
            if (framesStill >= kFramesAtRest) {
                found = object;
                co_return;
            }
        } else {
            // A target that vanishes or is being moved loses the frames it had gathered.
            framesStill = 0;
            watched = nullptr;
        }
        // The deadline is tested after the look, so a target that completes its count in the last
        // frame still succeeds, and at least one look is made.
        if (deadline.Passed()) co_return;
        co_await NextFrame();
    }
}

Task ScriptRunner::Perform(const AutomationStep& step) {
    using Kind = AutomationStep::Kind;
    // Named targets are found where they are now; a target that is not visible fails the step.
    auto targetPoint = [&](Vector2& point) {
        // On false the step has already been marked as failed, so the callers only need to return.
        SceneObject* object = FindVisibleObject(step.target);
        if (object == nullptr) {
            Fail(step, "\"" + step.target + "\" is not visible");
            return false;
        }
        auto* rect = object->GetComponent<RectTransform>();
        point = rect != nullptr ? rect->GetWorldRect().Center() : Vector2{};
        return true;
    };

    switch (step.kind) {
        case Kind::Tap: {
            Vector2 point = FromScript(step.x, step.y);
            if (step.byName) {
                // A tap lands where its target is, so a target still on its way is waited for.
                if (!targetPoint(point)) co_return;
                SceneObject* still = nullptr;
                // The check above fails a missing target at once; from here on it has
                // kTapRestSeconds to settle. The search runs anew each frame, so it may end on
                // another object of the same name.
                co_await WaitUntilAtRest([&step] { return FindVisibleObject(step.target); },
                                         ScriptDeadline(kTapRestSeconds), still);
                if (still == nullptr) {
                    Fail(step, "\"" + step.target + "\" did not come to rest within " +
                                   std::to_string(kTapRestSeconds) + " s");
                    co_return;
                }
                // The point found before the wait may be out of date, so the place is read again
                // from the object at rest.
                point = PlaceOf(*still).Center();
            }
            co_await Press(point);
            break;
        }
        case Kind::TapText: {
            // A text that is not there fails at once; the wait below is only for one that is still
            // moving.
            if (FindTopmostText(step.target) == nullptr) {
                Fail(step, "no visible text shows exactly \"" + step.target + "\"");
                co_return;
            }
            SceneObject* still = nullptr;
            co_await WaitUntilAtRest(
                [&step]() -> SceneObject* {
                    Text* text = FindTopmostText(step.target);
                    return text != nullptr ? &text->GetSceneObject() : nullptr;
                },
                ScriptDeadline(kTapRestSeconds), still);
            if (still == nullptr) {
                Fail(step, "the text \"" + step.target + "\" did not come to rest within " +
                               std::to_string(kTapRestSeconds) + " s");
                co_return;
            }
            co_await Press(PlaceOf(*still).Center());
            break;
        }
        case Kind::WaitForScene: {
            const ScriptDeadline deadline(step.seconds);
            // The name is tested before the deadline, so a scene that is already active passes
            // without waiting a frame, even with a timeout of 0.
            while (SceneManager::GetActiveScene().GetName() != step.target) {
                if (deadline.Passed()) {
                    Fail(step, "the scene \"" + step.target + "\" was not active within " +
                                   std::to_string(step.seconds) + " s (active: \"" +
                                   SceneManager::GetActiveScene().GetName() + "\")");
                    co_return;
                }
                co_await NextFrame();
            }
            break;
        }
        case Kind::Drag: {
            Vector2 from = FromScript(step.x, step.y);
            Vector2 to = FromScript(step.x2, step.y2);
            if (step.byName) {
                if (!targetPoint(from)) co_return;
                // The script counts DY downwards and the engine upwards, hence the minus: an
                // offset of 30 40 from (100, 500) ends at (130, 460).
                to = from + Vector2{step.x2, -step.y2};
            }
            Input::PushMouseMove(from);
            Input::PushMouseButton(0, true, from);
            co_await NextFrame();
            // The clock starts after the frame of the press, so that frame does not use up part of
            // the drag.
            const double start = Time::RealtimeSinceStartup();
            // The lower limit also keeps the division below from dividing by zero when the script
            // gives 0 seconds.
            const double duration = std::max(step.seconds, 0.05f);
            for (;;) {
                // The position follows the time, not the number of frames: 0.15 s into a drag of
                // 0.3 s gives t 0.5, halfway. Capping t at 1 makes the last move land on the end
                // point however late the frame is.
                const double t = std::min(1.0, (Time::RealtimeSinceStartup() - start) / duration);
                Input::PushMouseMove(Vector2::Lerp(from, to, static_cast<float>(t)));
                co_await NextFrame();
                // Leaving only after the frame lets the program see the pointer at the end point
                // before the button is released.
                if (t >= 1.0) break;
            }
            Input::PushMouseButton(0, false, to);
            co_await NextFrame();
            co_await NextFrame();
            break;
        }
        case Kind::Scroll: {
            Vector2 point = FromScript(step.x, step.y);
            if (step.byName && !targetPoint(point)) co_return;
            // The pointer gets a frame to arrive before the wheel turns, so the scroll meets the
            // widget under the new point.
            Input::PushMouseMove(point);
            co_await NextFrame();
            // The notches are passed on unchanged; unlike the DY of a drag, their sign is not
            // turned.
            Input::PushScroll({0, step.y2});
            co_await NextFrame();
            co_await NextFrame();
            break;
        }
        case Kind::Key: {
            auto key = KeyByName(step.target);
            if (!key) {
                Fail(step, "unknown key '" + step.target + "'");
                co_return;
            }
            // The key is held for one frame and released in the next, so the press and the release
            // fall in different frames.
            Input::PushKey(*key, true);
            co_await NextFrame();
            Input::PushKey(*key, false);
            co_await NextFrame();
            break;
        }
        case Kind::Type:
            // The text goes in as one piece and not as key presses. Nothing here chooses a field,
            // so an earlier step must have done that.
            Input::PushText(step.target);
            co_await NextFrame();
            co_await NextFrame();
            break;
        case Kind::WaitSeconds:
            co_await WaitForSecondsRealtime(step.seconds);
            break;
        case Kind::WaitFrames:
            // With 0 frames the loop does not run, and the next step follows in the same frame.
            for (int i = 0; i < step.frames; ++i) co_await NextFrame();
            break;
        case Kind::WaitFor:
        case Kind::WaitForText: {
            // One deadline covers both appearing and coming to rest: with 10 seconds, a widget
            // that shows up after 8 has 2 left to settle.
            const ScriptDeadline deadline(step.seconds);
            auto seen = [&] {
                return step.kind == Kind::WaitFor ? FindVisibleObject(step.target) != nullptr
                                                  : IsTextVisible(step.target);
            };
            while (!seen()) {
                if (deadline.Passed()) {
                    Fail(step, "\"" + step.target + "\" did not appear within " + std::to_string(step.seconds) + " s");
                    co_return;
                }
                co_await NextFrame();
            }
            // What a script waits for it usually taps next: the wait ends once the widget is at rest.
            SceneObject* still = nullptr;
            co_await WaitUntilAtRest(
                [&step]() -> SceneObject* {
                    if (step.kind == Kind::WaitFor) return FindVisibleObject(step.target);
                    Text* text = FindVisibleText(step.target);
                    return text != nullptr ? &text->GetSceneObject() : nullptr;
                },
                deadline, still);
            if (still == nullptr)
                Fail(step, "\"" + step.target + "\" did not come to rest within " + std::to_string(step.seconds) + " s");
            break;
        }
        case Kind::DumpTexts: {
            std::error_code error;
            const std::filesystem::path folder = std::filesystem::path(step.target).parent_path();
            // A bare file name has an empty parent path, for which there is no folder to create.
            // The error_code form reports a failure without throwing.
            if (!folder.empty()) std::filesystem::create_directories(folder, error);
            std::ofstream(step.target, std::ios::trunc) << DescribeVisibleTexts();
            break;
        }
        case Kind::Screenshot:
            // The frame is complete only after drawing.
            co_await WaitForEndOfFrame();
            {
                // A script names where its pictures go; the folder need not exist yet.
                std::error_code error;
                const std::filesystem::path folder = std::filesystem::path(step.target).parent_path();
                if (!folder.empty()) std::filesystem::create_directories(folder, error);
            }
            // The folder's error is not looked at; what the screenshot function returns decides
            // the step, and having no such function fails it too.
            if (!_screenshot || !_screenshot(step.target)) Fail(step, "could not save the screenshot " + step.target);
            break;
        case Kind::ExpectVisible:
            // The expectations judge the current frame and do not wait, so something that takes
            // time to show needs a wait step before them.
            if (FindVisibleObject(step.target) == nullptr) Fail(step, "\"" + step.target + "\" is not visible");
            break;
        case Kind::ExpectHidden:
            // An object that does not exist passes as well, since only a visible one is found.
            if (FindVisibleObject(step.target) != nullptr) Fail(step, "\"" + step.target + "\" is visible");
            break;
        case Kind::ExpectText:
            if (!IsTextVisible(step.target)) Fail(step, "no visible text \"" + step.target + "\"");
            break;
        case Kind::ExpectNoText:
            if (IsTextVisible(step.target)) Fail(step, "the text \"" + step.target + "\" is visible");
            break;
    }
}

}  // namespace engine
