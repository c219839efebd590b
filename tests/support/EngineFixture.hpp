#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace testsupport {

// Boots a fresh engine on the virtual clock (one frame = 1/60 s) and records the log.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : engine(engine::EngineOptions{.virtualClock = true}) {
        _sink = engine::Log::AddSink([this](engine::LogLevel, std::string_view line) { logLines.emplace_back(line); });
    }
    ~EngineTest() override { engine::Log::RemoveSink(_sink); }

    int CountLog(std::string_view line) const {
        int n = 0;
        for (const auto& l : logLines) n += l == line ? 1 : 0;
        return n;
    }

    engine::Engine engine;
    std::vector<std::string> logLines;

private:
    int _sink = 0;
};

}  // namespace testsupport
