#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace wobblo {

// The photo gallery of this desktop: an album is a folder of the user's pictures folder (the XDG
// "PICTURES" user directory, else ~/Pictures). Saving is allowed when the album can be written.
// The preference "NativeGallery.AskPermission" set to 1 puts the permission in the "still to be
// asked" state, which a request ends.
class NativeGallery {
public:
    enum class Permission { Denied, Granted, ShouldAsk };

    static constexpr const char* AskPermissionKey = "NativeGallery.AskPermission";

    static Permission CheckPermission(std::string_view album);
    // Ends the "still to be asked" state and answers as CheckPermission does then.
    static Permission RequestPermission(std::string_view album);
    // The user's pictures folder: XDG_PICTURES_DIR of user-dirs.dirs (with $HOME expanded), else
    // $HOME/Pictures.
    static std::filesystem::path PicturesFolder();
    // The path a picture of this file name gets in the album; album and file names are reduced to
    // plain names first, so neither can point elsewhere.
    static std::filesystem::path AlbumFile(std::string_view album, std::string_view fileName);
    // Writes the bytes whole into the album (any thread); false when they cannot be written.
    static bool SaveImageToGallery(const std::string& bytes, std::string_view album, std::string_view fileName);
};

}  // namespace wobblo
