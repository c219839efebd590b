#include "engine/audio/MixerLibrary.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::MixerLibrary;

TEST(MixerLibraryTest, TheInstalledLibraryOpensWithEveryFunction) {
    std::string error;
    const std::optional<MixerLibrary> library = MixerLibrary::Open(MixerLibrary::Soname, error);
    ASSERT_TRUE(library.has_value()) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_NE(library->Mix_OpenAudioDevice, nullptr);
    EXPECT_NE(library->Mix_ResumeMusic, nullptr);
}

// A library that is not there, or is not the mixer, is said by name; nothing half-found is handed out.
TEST(MixerLibraryTest, AMissingLibraryOrFunctionIsSaidByName) {
    struct Case {
        const char* soname;
        std::string said;
    };
    const Case cases[] = {
        {"libSDL2_mixer-no-such-version.so.0", "cannot open libSDL2_mixer-no-such-version.so.0: "},
        {"libm.so.6", "libm.so.6 has no Mix_OpenAudioDevice"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(MixerLibrary::Open(c.soname, error).has_value()) << c.soname;
        EXPECT_EQ(error.substr(0, c.said.size()), c.said) << error;
    }
}

}  // namespace
