#pragma once

#include <filesystem>
#include <string>

namespace wobblo {

// Where the program's own files are. An installed program finds them beside itself
// (PREFIX/bin/wobblo reads PREFIX/share/wobblo), from whatever folder it is started in; a program
// run from its build tree reads the source tree it was built from.
class InstallLayout {
public:
    // The folder of the running executable; empty when the system cannot say.
    static std::filesystem::path ExecutableFolder();
    // PREFIX/share/wobblo when the program is installed, else empty.
    static std::filesystem::path SharedFolder();
    // The bundled sample content and the app's own art, as text for the settings' defaults.
    static std::string SampleContentDir();
    static std::string AssetDir();
};

}  // namespace wobblo
