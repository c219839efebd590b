#include <gtest/gtest.h>

#include "engine/core/Log.hpp"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Tests read the log through sinks; the console stays quiet.
    engine::Log::SetConsoleEnabled(false);
    return RUN_ALL_TESTS();
}
