#pragma once

#include <string>

namespace wobblo {

// The program from its command line to its last frame: reads the settings and options, places
// the data folder and the log file, then runs the engine's frame loop until it is asked to quit.
class Program {
public:
    // Returns the process exit code.
    static int Main(int argc, const char* const* argv);
};

}  // namespace wobblo
