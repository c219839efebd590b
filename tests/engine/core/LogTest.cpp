#include "engine/core/Log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

struct EscapeCase {
    std::string text;
    std::string written;
};

TEST(LogTest, ControlCharactersAreWrittenEscapedAndEverythingElseAsItIs) {
    const EscapeCase cases[] = {
        {"plain ASCII, Grüße, ✓ and \\ stay", "plain ASCII, Grüße, ✓ and \\ stay"},
        {"a\nerror: forged", "a\\nerror: forged"},
        {"cr\r tab\t", "cr\\r tab\\t"},
        {std::string("nul\0bell\a", 9), "nul\\x00bell\\x07"},
        {"\x1b[2J\x7f", "\\x1b[2J\\x7f"},
        // U+009B, the one-byte CSI of some terminals, and U+00A0 beside it.
        {"\xc2\x9b" "31m\xc2\xa0", "\\xc2\\x9b" "31m\xc2\xa0"},
        // A lone lead byte at the end is not a character at all.
        {"end\xc2", "end\xc2"},
    };
    for (const EscapeCase& c : cases) EXPECT_EQ(Log::Escape(c.text), c.written) << c.written;
}

TEST(LogTest, OneCallIsOneLineForEverySink) {
    std::vector<std::string> lines;
    const int sink = Log::AddSink([&lines](LogLevel, std::string_view line) { lines.emplace_back(line); });
    Log::Warning("Push message a\nerror: forged.json moved");
    Log::RemoveSink(sink);
    EXPECT_EQ(lines, std::vector<std::string>{"Push message a\\nerror: forged.json moved"});
}

}  // namespace
}  // namespace engine
