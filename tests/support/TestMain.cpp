#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.hpp"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Sounds go nowhere unless a test run asks for a driver of its own.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Tests read the log through sinks; the console stays quiet.
    engine::Log::SetConsoleEnabled(false);
    return RUN_ALL_TESTS();
}
