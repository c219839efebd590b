#include "app/Registration.hpp"
#include "app/Program.hpp"

int main(int argc, char** argv) { return wobblo::Program::Main(argc, argv, wobblo::RegisterAll); }
