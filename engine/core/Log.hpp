#pragma once

#include <functional>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Debug lines trace what the program does step by step, for whoever reads its log file; info lines
// are what a user running it wants to see; warnings and errors are problems.
enum class LogLevel { Debug, Info, Warning, Error };

// The engine's log: plain lines on standard error (from info up) and, once a file is opened, every
// line in that file. Tests add sinks to see what was written.
//
// Lines carry outside text (file names, server answers, titles), so every control character in
// a line is written escaped: one call is one line, and nothing can forge a line of its own or
// steer a terminal.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view line);
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Appends every later line to this file; an empty path closes it.
    static void OpenFile(const std::filesystem::path& path);
    static void SetConsoleEnabled(bool enabled);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // The text as the log writes it: line breaks and tabs as \n, \r, \t, every other C0 or C1
    // control character and DEL as \xHH (a C1 character by its UTF-8 bytes).
    static std::string Escape(std::string_view text);
};

}  // namespace engine
