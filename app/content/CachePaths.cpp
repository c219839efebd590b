#include "app/content/CachePaths.hpp"

#include <algorithm>
#include <system_error>

#include "app/content/FileUrl.hpp"
#include "app/core/Utilities.hpp"
#include "engine/core/Log.hpp"
#include "engine/storage/PreferenceStore.hpp"

namespace wobblo {
namespace {

namespace fs = std::filesystem;

constexpr EFileType kKinds[] = {EFileType::Video, EFileType::Audio, EFileType::Image, EFileType::Data};

std::string DataExtension(std::string_view url) { return "." + CachePaths::GetFileFormat(url); }

// Earlier versions named a cached file after the URL's whole absolute form (and only so: a file
// named after the text as written is a saved picture, never a download).
fs::path LegacyCachePath(const FileUrl& url) {
    const std::string legacy = Utilities::GenerateUniqueId(url.absolute);
    if (legacy == url.id) return {};
    return url.cachePath.parent_path() / (legacy + "." + url.format);
}

// Such a file takes today's name the first time it is looked for, and a document's checksum entry
// moves with it, so an update neither downloads the cache again nor starts offline without its
// catalogue.
bool AdoptLegacyCacheFile(const FileUrl& url) {
    std::error_code error;
    const fs::path older = LegacyCachePath(url);
    if (older.empty() || !fs::is_regular_file(older, error)) return false;
    fs::rename(older, url.cachePath, error);
    if (error) return false;
    if (url.kind == EFileType::Data) {
        engine::PreferenceStore& preferences = engine::PreferenceStore::Default();
        const std::string suffix(Utilities::ChecksumSuffix);
        const std::string legacy = older.stem().string();
        preferences.SetString(url.id + suffix, preferences.GetString(legacy + suffix));
        preferences.DeleteKey(legacy + suffix);
        preferences.Save();
    }
    engine::Log::Info("The cached file " + older.filename().string() + " is now " + url.cachePath.filename().string());
    return true;
}

}  // namespace

std::optional<LocalDataManager::StoredFile> CachePaths::LocateStoredFile(const std::string& url) {
    if (!IsFileDownloaded(url)) return std::nullopt;
    return LocalDataManager::StoredFile{GetFilePath(url).parent_path(), GetFileId(url), DataExtension(url)};
}

EFileType CachePaths::GetFileType(std::string_view url) {
    const FileUrlResult classified = ClassifyFileUrl(url);
    return classified ? classified->kind : EFileType::Invalid;
}

std::string CachePaths::GetFileFormat(std::string_view url) {
    const FileUrlResult classified = ClassifyFileUrl(url);
    return classified ? classified->format : std::string();
}

std::string CachePaths::GetFileName(std::string_view fileUrl) {
    const FileUrlResult classified = ClassifyFileUrl(fileUrl);
    return classified ? classified->name : std::string();
}

std::string CachePaths::GetFileId(std::string_view url) { return FileIdOf(url); }

std::string CachePaths::GetBatchId(const std::vector<std::string>& urls) {
    std::vector<std::string> list = urls;
    std::erase_if(list, [](const std::string& url) { return url.empty(); });
    if (list.size() == 1) return GetFileId(list.front());
    std::vector<std::string> absolute;
    absolute.reserve(list.size());
    for (const std::string& url : list) absolute.push_back(AbsoluteUrl(url));
    return BatchIdOfAbsolute(absolute);
}

std::string CachePaths::BatchIdOfAbsolute(const std::vector<std::string>& absolute) {
    // Length-prefixed, so that no two different lists make the same text.
    std::string joined;
    for (const std::string& url : absolute) joined += std::to_string(url.size()) + ":" + url;
    return Utilities::GenerateUniqueId(joined);
}

fs::path CachePaths::GetFilePath(std::string_view fileUrl) {
    const FileUrlResult classified = ClassifyFileUrl(fileUrl);
    return classified ? classified->cachePath : fs::path();
}

bool CachePaths::IsFileDownloaded(std::string_view url) {
    const FileUrlResult classified = ClassifyFileUrl(url);
    return classified && IsFileDownloaded(*classified);
}

bool CachePaths::IsFileDownloaded(const FileUrl& url) {
    std::error_code error;
    return fs::is_regular_file(url.cachePath, error) || AdoptLegacyCacheFile(url);
}

bool CachePaths::Listing::IsFileDownloaded(const FileUrl& url) {
    auto listed = _regularFiles.find(url.kind);
    if (listed == _regularFiles.end()) {
        const fs::path folder = url.cachePath.parent_path();
        std::unordered_set<std::string> names;
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            std::error_code typeError;
            // The listing tells a regular file's type without a look at the file itself.
            if (it->is_regular_file(typeError)) names.insert(it->path().filename().string());
        }
        listed = _regularFiles.emplace(url.kind, std::move(names)).first;
    }
    const std::unordered_set<std::string>& names = listed->second;
    if (names.contains(url.id + "." + url.format)) return true;
    // A file missing from the listing is not there: thousands of them are not each looked for
    // again, only those whose older name the listing holds are given the new one.
    if (names.empty()) return false;
    const fs::path older = LegacyCachePath(url);
    return !older.empty() && names.contains(older.filename().string()) && CachePaths::IsFileDownloaded(url);
}

bool CachePaths::IsFileDownloaded(const std::vector<std::string>& urls) {
    return std::all_of(urls.begin(), urls.end(), [](const std::string& url) { return IsFileDownloaded(std::string_view(url)); });
}

void CachePaths::RemoveFile(std::string_view url) {
    const FileUrlResult classified = ClassifyFileUrl(url);
    if (!classified) return;
    std::error_code error;
    fs::remove(classified->cachePath, error);
    // Or its older name would be taken up again at the next look.
    if (const fs::path older = LegacyCachePath(*classified); !older.empty()) fs::remove(older, error);
}

void CachePaths::RemoveFolder(EFileType folderType) {
    std::error_code error;
    const fs::path save = Utilities::SavePath();
    if (!fs::is_directory(save, error)) return;
    fs::remove_all(save / KindName(folderType), error);
    if (error) engine::Log::Warning("Cannot remove " + (save / KindName(folderType)).string() + ": " + error.message());
}

std::uintmax_t CachePaths::FolderSize(EFileType folderType) {
    std::error_code error;
    std::uintmax_t total = 0;
    fs::recursive_directory_iterator it(Utilities::SavePath() / KindName(folderType), error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        std::error_code sizeError;
        if (it->is_regular_file(sizeError)) {
            const std::uintmax_t bytes = it->file_size(sizeError);
            if (!sizeError) total += bytes;
        }
    }
    return total;
}

void CachePaths::RemoveUnfinishedFiles() {
    std::error_code error;
    const fs::path save = Utilities::SavePath();
    for (EFileType kind : kKinds) {
        const fs::path folder = save / KindName(kind);
        if (!fs::is_directory(folder, error)) continue;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            // Downloads cut off end in ".part"; atomic writes cut off (a saved picture) in ".tmp-XXXXXX".
            const bool cut = name.ends_with(".part") || name.find(".tmp-") != std::string::npos;
            if (name.starts_with(".") && cut) fs::remove(entry.path(), error);
        }
    }
}

}  // namespace wobblo
