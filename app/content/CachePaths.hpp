#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/core/Enumerations.hpp"
#include "app/persistence/LocalDataManager.hpp"

namespace wobblo {

struct FileUrl;

// Where the file cache keeps each URL's file: the save folder holds one folder per kind, each file
// named by the URL's identifier and its format. Files that earlier versions named otherwise take
// their names here, the first time they are looked for.
class CachePaths {
public:
    // The parts of a classified URL (ClassifyFileUrl); for one that cannot be classified (no "."
    // in its last path segment) the kind Invalid, an empty text and an empty path.
    static EFileType GetFileType(std::string_view url);
    static std::string GetFileFormat(std::string_view url);
    static std::string GetFileName(std::string_view fileUrl);
    // save folder / kind / identifier "." format.
    static std::filesystem::path GetFilePath(std::string_view fileUrl);
    // The identifier that names the URL's file, a one-URL batch and the pictures coloured of it.
    static std::string GetFileId(std::string_view url);
    // The id of the batch for these URLs (empty texts left out).
    static std::string GetBatchId(const std::vector<std::string>& urls);
    // The id of a batch of more than one URL, from their absolute forms (AbsoluteUrl).
    static std::string BatchIdOfAbsolute(const std::vector<std::string>& absolute);

    static bool IsFileDownloaded(std::string_view url);
    static bool IsFileDownloaded(const FileUrl& url);
    // The same answers for a batch of thousands of files, from one listing of each kind's folder
    // rather than one look a file; only a file the listing holds under its older name is looked
    // at, to give it the new one.
    class Listing {
    public:
        bool IsFileDownloaded(const FileUrl& url);

    private:
        // By the folder's kind: a batch's files all lie in the save folder of the moment.
        std::map<EFileType, std::unordered_set<std::string>> _regularFiles;
    };
    // True for an empty list.
    static bool IsFileDownloaded(const std::vector<std::string>& urls);
    // Where a downloaded document lies, for the local data manager's lookups.
    static std::optional<LocalDataManager::StoredFile> LocateStoredFile(const std::string& url);
    static void RemoveFile(std::string_view url);
    // Deletes the kind's folder with its files; the other kinds stay.
    static void RemoveFolder(EFileType folderType);
    // The bytes of the kind's files on disk (links are not followed); 0 when there is no folder.
    static std::uintmax_t FolderSize(EFileType folderType);
    // A download cut off by a crash leaves a temporary file next to where its file would go; this
    // deletes them.
    static void RemoveUnfinishedFiles();
};

}  // namespace wobblo
