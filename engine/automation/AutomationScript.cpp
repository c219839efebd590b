/*
 * Turns the text of an automation script into a list of typed steps, without playing them. Load
 * reads a file and hands its text to Parse, which cuts it into lines, splits each into words and
 * lets ParseStep match the first word and check the rest. A Parser lives for one line and carries
 * its words, their quote flags and the message of the first failed check. One bad line discards
 * the steps before it, so a caller gets a whole script or none.
 */
#include "engine/automation/AutomationScript.hpp"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {
namespace {

// Splits a line into words; a word in double quotes may hold spaces, and \" and \\ escape.
std::optional<std::vector<std::string>> Words(std::string_view line, std::vector<bool>& quoted) {
    // The flags in quoted match the words by index, so both lists must grow together. A closing
    // quote ends a word by itself: "a"b gives the quoted word a and the unquoted word b, while a"b
    // stays one unquoted word with its quote.
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // A backslash takes the next character as it is, whatever it is, so \n gives the
                // letter n. As the last character of the line it is kept, and the quote then
                // counts as unclosed.
                if (c == '\\' && i < line.size()) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) return std::nullopt;
            quoted.push_back(true);
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
            quoted.push_back(false);
        }
        words.push_back(std::move(word));
    }
    return words;
}

// Accepts the text only if from_chars uses all of it: "1.5" passes, while "1.5s" stops before the
// s and fails, as does an empty word. from_chars ignores the locale, so the decimal sign stays a
// point.
bool Number(const std::string& text, float& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

struct Parser {
    std::vector<std::string> words;
    std::vector<bool> quoted;
    std::string problem;

    // The verb is word 0, so drag 1 2 3 has 4 words but 3 arguments and fails against 4 to 5. The
    // subtraction is unsigned and needs at least one word, which Parse ensures by skipping blank
    // lines.
    bool Count(std::size_t least, std::size_t most) {
        if (words.size() - 1 < least || words.size() - 1 > most) {
            problem = "'" + words[0] + "' takes " +
                      (least == most ? std::to_string(least) : std::to_string(least) + " to " + std::to_string(most)) +
                      " arguments";
            return false;
        }
        return true;
    }
    // Float and Name index the words without a bounds check, so the number of words must be
    // checked before either is called. A number in quotes is refused.
    bool Float(std::size_t index, float& out) {
        if (quoted[index] || !Number(words[index], out)) {
            problem = "'" + words[index] + "' is not a number";
            return false;
        }
        return true;
    }
    bool Name(std::size_t index, std::string& out) {
        if (!quoted[index]) {
            problem = "expected a quoted name or text, got '" + words[index] + "'";
            return false;
        }
        out = words[index];
        return true;
    }
};

// Each && chain stops at its first failure, which leaves the reason in p.problem for Parse. Count
// stands first because the checks after it index the words it has counted.
bool ParseStep(Parser& p, AutomationStep& step) {
    using Kind = AutomationStep::Kind;
    const std::string& verb = p.words[0];
    // Quotes on the first argument choose the form: tap "Play" names an object, while tap Play is
    // read as a point and fails for want of two arguments.
    const bool named = p.words.size() > 1 && p.quoted[1];
    if (verb == "tap") {
        step.kind = Kind::Tap;
        if (named) {
            step.byName = true;
            return p.Count(1, 1) && p.Name(1, step.target);
        }
        return p.Count(2, 2) && p.Float(1, step.x) && p.Float(2, step.y);
    }
    if (verb == "drag") {
        step.kind = Kind::Drag;
        // This stays in force when the optional last argument is absent. With it, the named form
        // has 5 words and the point form 6.
        step.seconds = 0.3f;
        if (named) {
            step.byName = true;
            // Here x2 and y2 hold an offset from the object, not an end point as in the other
            // form.
            return p.Count(3, 4) && p.Name(1, step.target) && p.Float(2, step.x2) && p.Float(3, step.y2) &&
                   (p.words.size() < 5 || p.Float(4, step.seconds));
        }
        return p.Count(4, 5) && p.Float(1, step.x) && p.Float(2, step.y) && p.Float(3, step.x2) && p.Float(4, step.y2) &&
               (p.words.size() < 6 || p.Float(5, step.seconds));
    }
    if (verb == "scroll") {
        step.kind = Kind::Scroll;
        if (named) {
            step.byName = true;
            return p.Count(2, 2) && p.Name(1, step.target) && p.Float(2, step.y2);
        }
        return p.Count(3, 3) && p.Float(1, step.x) && p.Float(2, step.y) && p.Float(3, step.y2);
    }
    if (verb == "key") {
        step.kind = Kind::Key;
        if (!p.Count(1, 1)) return false;
        // The name is not checked here, so an unknown key fails when the step plays, not when the
        // script is parsed.
        step.target = p.words[1];
        return true;
    }
    if (verb == "type") {
        step.kind = Kind::Type;
        return p.Count(1, 1) && p.Name(1, step.target);
    }
    if (verb == "wait") {
        // Only this exact shape counts frames; wait 5 seconds falls through to the count check
        // below and is refused.
        if (p.words.size() == 3 && p.words[2] == "frames") {
            step.kind = Kind::WaitFrames;
            float frames = 0;
            if (!p.Float(1, frames)) return false;
            // The cast drops a fraction, so wait 2.9 frames waits 2.
            step.frames = static_cast<int>(frames);
            return true;
        }
        step.kind = Kind::WaitSeconds;
        return p.Count(1, 1) && p.Float(1, step.seconds);
    }
    if (verb == "wait-for" || verb == "wait-for-text") {
        step.kind = verb == "wait-for" ? Kind::WaitFor : Kind::WaitForText;
        // For waits on a condition, seconds is the timeout, not a length to sit through.
        step.seconds = 10;
        return p.Count(1, 2) && p.Name(1, step.target) && (p.words.size() < 3 || p.Float(2, step.seconds));
    }
    if (verb == "tap-text") {
        step.kind = Kind::TapText;
        return p.Count(1, 1) && p.Name(1, step.target);
    }
    if (verb == "wait-for-scene") {
        step.kind = Kind::WaitForScene;
        step.seconds = 10;
        return p.Count(1, 2) && p.Name(1, step.target) && (p.words.size() < 3 || p.Float(2, step.seconds));
    }
    if (verb == "dump-texts") {
        step.kind = Kind::DumpTexts;
        if (!p.Count(1, 1)) return false;
        step.target = p.words[1];
        return true;
    }
    if (verb == "screenshot") {
        step.kind = Kind::Screenshot;
        if (!p.Count(1, 1)) return false;
        step.target = p.words[1];
        return true;
    }
    const std::map<std::string, Kind> expectations = {{"expect-visible", Kind::ExpectVisible},
                                                      {"expect-hidden", Kind::ExpectHidden},
                                                      {"expect-text", Kind::ExpectText},
                                                      {"expect-no-text", Kind::ExpectNoText}};
    if (auto it = expectations.find(verb); it != expectations.end()) {
        step.kind = it->second;
        return p.Count(1, 1) && p.Name(1, step.target);
    }
    p.problem = "unknown step '" + verb + "'";
    return false;
}

}  // namespace

std::optional<AutomationScript> AutomationScript::Parse(std::string_view text, std::string& error) {
    AutomationScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Load reads in binary and getline cuts at \n only, so a file with Windows line ends
        // leaves a \r here. It would stick to the last unquoted word and make a number such as 5
        // fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t first = line.find_first_not_of(" \t");
        // Skipped lines still advance number, so messages match the line shown in an editor. A #
        // after a step is not a comment but one more word.
        if (first == std::string::npos || line[first] == '#') continue;
        Parser parser;
        auto words = Words(line, parser.quoted);
        if (!words) {
            error = "line " + std::to_string(number) + ": unclosed quote";
            return std::nullopt;
        }
        parser.words = std::move(*words);
        AutomationStep step;
        step.line = number;
        step.source = line.substr(first);
        if (!ParseStep(parser, step)) {
            error = "line " + std::to_string(number) + ": " + parser.problem;
            return std::nullopt;
        }
        script.steps.push_back(std::move(step));
    }
    return script;
}

std::optional<AutomationScript> AutomationScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error);
}

}  // namespace engine
