/*
 * Turns each message into one escaped line for stderr, an optional file and the registered sinks.
 * The level methods all go through Write, which escapes first, writes console and file under the
 * mutex, and calls the sinks after releasing it. The settings live in one shared state, changed
 * under that same mutex.
 */
#include "engine/core/Log.hpp"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool console = true;
    int nextSinkId = 1;
    std::map<int, Log::Sink> sinks;
};

// Built on the first call, so logging during static initialization elsewhere finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        case LogLevel::Debug: return "debug: ";
        case LogLevel::Info: break;
    }
    return "";
}

void AppendHex(std::string& out, unsigned char byte) {
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
}

}  // namespace

std::string Log::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative and pass `< 0x20`,
        // hex-escaping all UTF-8 text.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') out += "\\n";
        else if (byte == '\r') out += "\\r";
        else if (byte == '\t') out += "\\t";
        else if (byte < 0x20 || byte == 0x7F) AppendHex(out, byte);
        // U+0080 to U+009F: terminals read some of them as escape sequences.
        else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
                 static_cast<unsigned char>(text[i + 1]) >= 0x80) {
            // Both bytes are consumed here: 0xC2 0x9B becomes \xc2\x9b, while 0xC2 0xA9 passes
            // unchanged.
            AppendHex(out, byte);
            AppendHex(out, static_cast<unsigned char>(text[++i]));
        } else out += text[i];
    }
    return out;
}

void Log::Debug(std::string_view line) { Write(LogLevel::Debug, line); }
void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view text) {
    const std::string escaped = Escape(text);
    const std::string_view line = escaped;
    std::map<int, Sink> sinks;
    {
        LogState& state = State();
        std::lock_guard lock(state.mutex);
        // Debug lines skip the console but still reach the file and the sinks.
        if (state.console && level != LogLevel::Debug) {
            std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
        }
        if (state.file.is_open()) {
            state.file << Prefix(level) << line << '\n';
            state.file.flush();
        }
        // The copy lets a sink add or remove sinks during the loop; one removed meanwhile may
        // still get this line.
        sinks = state.sinks;
    }
    // Sinks run outside the lock so that they may log themselves.
    for (auto& [id, sink] : sinks) sink(level, line);
}

void Log::OpenFile(const std::filesystem::path& path) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Opening a stream that is already open fails, so the old file is closed first; an empty path
    // just ends file logging.
    if (state.file.is_open()) state.file.close();
    if (!path.empty()) state.file.open(path, std::ios::app);
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.console = enabled;
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextSinkId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.erase(id);
}

}  // namespace engine
