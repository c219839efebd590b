#pragma once

#include <filesystem>
#include <string>

namespace wobblo {

// Where the program's own files are, and the only code that knows: every built-in sound, picture
// and sample page is found through here. An installed program finds them beside itself
// (PREFIX/bin/wobblo reads PREFIX/share/wobblo), from whatever folder it is started in; a program
// run from its build tree reads the source tree it was built from. The settings "asset_dir" and
// "sample_content_dir" point elsewhere.
class InstallLayout {
public:
    // The folder of the running executable; empty when the system cannot say.
    static std::filesystem::path ExecutableFolder();
    // PREFIX/share/wobblo when the program is installed, else empty.
    static std::filesystem::path SharedFolder();
    // The folders of the bundled sample content and of the app's own art.
    static std::filesystem::path SampleContentDir();
    static std::filesystem::path AssetDir();
    // One file of the app's own art, as "audio/OnClick.ogg" or "glyphs/home.png".
    static std::filesystem::path Asset(const std::filesystem::path& relative);
};

}  // namespace wobblo
