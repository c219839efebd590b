#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "kit/StrokeLogCodec.hpp"

namespace kit {

// Keeps a page's log on disk so that it always agrees with the page's picture. A save writes the
// log first, ending in a commit entry that carries the digest of the picture about to replace the
// old one; only then is the picture replaced. A reader keeps the log up to the commit that names
// the picture actually on disk, so a crash between the two, or inside either, loses at most the
// last strokes, never the agreement.
//
// Within one log's generation a save appends what is new and flushes it; a new generation (a page
// opened again, old entries merged) writes the whole file through a temporary file and a rename.
class StrokeLogWriter {
public:
    // Runs on the saver's worker with the encoded picture, before the picture is written.
    static bool Commit(const std::filesystem::path& logPath, const StrokeLogSnapshot& log,
                       std::span<const std::uint8_t> pictureBytes);

    struct Loaded {
        // Up to and with the commit of the picture; empty when none names it.
        std::vector<StepPtr> steps;
        bool matched = false;
        // Commits in the file, and where the matching one is among them (tests, diagnostics).
        int commits = 0;
    };
    static Loaded Load(const std::filesystem::path& logPath, std::span<const std::uint8_t> pictureBytes);

    // The entries that draw something (everything but commits), for counting and replay.
    static std::size_t CountSteps(const std::vector<StepPtr>& steps);

    // Forgets what was written this run, so the next commit writes whole (tests).
    static void ForgetWritten();
};

}  // namespace kit
