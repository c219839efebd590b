#pragma once

#include <string>

namespace wobblo {

// The program from its command line to its last frame: reads the settings and options, places
// the data folder and the log file, then runs the engine's frame loop until it is asked to quit.
class Program {
public:
    // Returns the process exit code. `registerContent` registers the scenes and templates with the
    // engine once it exists; the composition root beside main knows them, the program does not.
    static int Main(int argc, const char* const* argv, void (*registerContent)());
};

}  // namespace wobblo
