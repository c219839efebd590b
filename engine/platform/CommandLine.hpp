#pragma once

#include <string>
#include <vector>

namespace engine {

// The program's options. Each option sets a setting, so that a settings file and the command line
// say the same things: `--data-dir DIR` is the setting "data_dir". Options are parsed after the
// settings file is read, so they win over it.
class CommandLine {
public:
    CommandLine();

    // `--name VALUE` sets `settingsKey` to VALUE.
    void AddValueOption(std::string name, std::string settingsKey, std::string valueName, std::string help);
    // `--name` sets `settingsKey` to true.
    void AddFlag(std::string name, std::string settingsKey, std::string help);

    // Reads the settings file named by --settings first, then applies every option. Returns an
    // error message for an unknown option, a missing value or an unreadable settings file.
    std::string Parse(int argc, const char* const* argv);
    bool HelpRequested() const { return _help; }
    std::string Usage(const std::string& program) const;

private:
    struct Option {
        std::string name;
        std::string settingsKey;
        std::string valueName;  // empty for a flag
        std::string help;
    };
    const Option* FindOption(const std::string& name) const;

    std::vector<Option> _options;
    bool _help = false;
};

}  // namespace engine
