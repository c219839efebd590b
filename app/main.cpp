#include <cstdio>
#include <cstdlib>

#include "app/Registration.hpp"
#include "app/Program.hpp"

int main(int argc, char** argv) {
    const int exitCode = wobblo::Program::Main(argc, argv, wobblo::RegisterAll);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' checks run as the process ends normally.
    return exitCode;
#else
    // By now the record and the preferences are durable and the log is closed: the static objects'
    // teardown would only free memory and join idle workers, which ending the process does at once.
    std::fflush(nullptr);
    std::_Exit(exitCode);
#endif
}
