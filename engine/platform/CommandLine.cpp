/*
 * Turns program arguments into settings overrides by way of a table of options that the
 * constructor fills and callers can extend before parsing. Parsing first collects every
 * assignment, then loads the settings file, and only then writes the overrides. A mistake in the
 * arguments or an unreadable file therefore leaves the settings as they were. The usage text is
 * built from the same table.
 */
#include "engine/platform/CommandLine.hpp"

#include "engine/platform/Settings.hpp"

namespace engine {

CommandLine::CommandLine() {
    AddValueOption("--settings", "settings_file", "FILE", "read the build settings from this JSON file");
    AddValueOption("--data-dir", "data_dir", "DIR", "keep data and preferences in this folder");
    AddFlag("--headless", "headless", "draw offscreen, without a window");
    AddValueOption("--script", "script", "FILE", "run these automation steps");
    AddValueOption("--ca-file", "ca_file", "PATH", "trust this certificate authority as well");
    AddFlag("--offline", "offline", "behave as if the network were unreachable");
}

void CommandLine::AddValueOption(std::string name, std::string settingsKey, std::string valueName, std::string help) {
    _options.push_back({std::move(name), std::move(settingsKey), std::move(valueName), std::move(help)});
}

void CommandLine::AddFlag(std::string name, std::string settingsKey, std::string help) {
    // The empty value name is what marks an option as a flag, for both Parse and Usage.
    _options.push_back({std::move(name), std::move(settingsKey), {}, std::move(help)});
}

// The pointer leads into the option vector, so adding an option may invalidate it. With two
// options of one name the first added wins.
const CommandLine::Option* CommandLine::FindOption(const std::string& name) const {
    for (const Option& o : _options)
        if (o.name == name) return &o;
    return nullptr;
}

std::string CommandLine::Parse(int argc, const char* const* argv) {
    struct Assignment {
        std::string key;
        std::string value;
    };
    std::vector<Assignment> assignments;
    std::string settingsFile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after a help request, so a later bad argument still returns its
            // error.
            _help = true;
            continue;
        }
        std::string inlineValue;
        bool hasInlineValue = false;
        // Splits "--data-dir=/tmp/x" into the name "--data-dir" and the value "/tmp/x". Only the
        // first '=' counts, so a value may contain more of them.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInlineValue = true;
        }
        if (arg == "--set") {
            if (i + 1 >= argc) return "--set needs KEY=VALUE";
            std::string pair = argv[++i];
            auto eq = pair.find('=');
            // A key is required but a value is not: "=x" is refused, while "a.b=" sets a.b to
            // empty text.
            if (eq == std::string::npos || eq == 0) return "--set needs KEY=VALUE, got '" + pair + "'";
            // The value goes on unquoted, so Override reads it as JSON where it can: "size=5"
            // stores the number 5, unlike the named options below.
            assignments.push_back({pair.substr(0, eq), pair.substr(eq + 1)});
            continue;
        }
        const Option* option = FindOption(arg);
        if (option == nullptr) return "unknown option '" + arg + "'";
        if (option->valueName.empty()) {
            if (hasInlineValue) return arg + " takes no value";
            // Override parses this as the JSON boolean true, not as text.
            assignments.push_back({option->settingsKey, "true"});
            continue;
        }
        if (!hasInlineValue) {
            if (i + 1 >= argc) return arg + " needs " + option->valueName;
            inlineValue = argv[++i];
        }
        // The file is only noted here, because its place among the arguments must not matter;
        // given twice, the last one counts.
        if (option->settingsKey == "settings_file") settingsFile = inlineValue;
        // Values of options are texts: a folder named "1" stays the text "1".
        assignments.push_back({option->settingsKey, nlohmann::json(inlineValue).dump()});
    }
    if (!settingsFile.empty()) {
        if (auto error = Settings::LoadFile(settingsFile)) return *error;
    }
    // Applied in argument order, so a later assignment to the same key replaces an earlier one.
    for (const Assignment& a : assignments) Settings::Override(a.key, a.value);
    return {};
}

std::string CommandLine::Usage(const std::string& program) const {
    std::string text = "usage: " + program + " [options]\n";
    auto line = [&text](std::string left, const std::string& help) {
        // Pads the left column to 28 characters, or to two blanks past a longer entry: "
        // --data-dir DIR" has 16 characters and gets 12 blanks.
        left.resize(std::max<std::size_t>(left.size() + 2, 28), ' ');
        text += left + help + "\n";
    };
    for (const Option& o : _options) line("  " + o.name + (o.valueName.empty() ? "" : " " + o.valueName), o.help);
    line("  --set KEY=VALUE", "set any build setting");
    return text;
}

}  // namespace engine
