#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One step of an automation script. Points are screen pixels from the top-left corner, as in a
// screenshot; an object is a scene object named in quotes.
struct AutomationStep {
    enum class Kind {
        Tap,            // tap X Y | tap "Object"
        Drag,           // drag X1 Y1 X2 Y2 [SECONDS] | drag "Object" DX DY [SECONDS]
        Scroll,         // scroll X Y DY | scroll "Object" DY   (wheel notches, positive away from the user)
        Key,            // key NAME   (escape, back, return, backspace, left, right, up, down, tab, space, a..z, 0..9)
        Type,           // type "text"
        WaitSeconds,    // wait SECONDS
        WaitFrames,     // wait N frames
        WaitFor,        // wait-for "Object" [TIMEOUT]
        WaitForText,    // wait-for-text "text" [TIMEOUT]
        Screenshot,     // screenshot PATH
        ExpectVisible,  // expect-visible "Object"
        ExpectHidden,   // expect-hidden "Object"
        ExpectText,     // expect-text "text"
        ExpectNoText,   // expect-no-text "text"
        TapText,        // tap-text "text"   (the topmost visible text widget showing exactly this)
        WaitForScene,   // wait-for-scene "Name" [TIMEOUT]
        DumpTexts,      // dump-texts PATH   (every visible text, one JSON object a line)
    };

    Kind kind = Kind::WaitFrames;
    int line = 0;
    std::string source;  // the line as written, for messages
    std::string target;  // object name, text, key name or path
    bool byName = false;
    float x = 0, y = 0, x2 = 0, y2 = 0;
    float seconds = 0;
    int frames = 0;
};

struct AutomationScript {
    std::vector<AutomationStep> steps;

    // Blank lines and lines starting with "#" are skipped. A malformed line gives an error that
    // names its line number, and no script.
    static std::optional<AutomationScript> Parse(std::string_view text, std::string& error);
    static std::optional<AutomationScript> Load(const std::string& path, std::string& error);
};

}  // namespace engine
