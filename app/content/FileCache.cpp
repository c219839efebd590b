#include "app/content/FileCache.hpp"

#include <filesystem>
#include <map>
#include <system_error>

#include "app/content/CachePaths.hpp"
#include "app/content/FileUrl.hpp"
#include "app/core/DelegatesExtensions.hpp"
#include "app/core/DocumentLimits.hpp"
#include "app/core/Utilities.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/graphics/ImageCodec.hpp"
#include "engine/graphics/ImageDecodePool.hpp"
#include "engine/storage/AtomicFile.hpp"

namespace wobblo {

namespace fs = std::filesystem;

void AdvanceCacheSlot(int& index, int& direction, int limit) {
    if (index + direction > limit - 1) direction = -1;
    if (index + direction < 0) direction = 1;
    index += direction;
}

void FileCache::WatchEngineReset() {
    static bool watching = false;
    if (watching) return;
    watching = true;
    engine::Engine::OnEngineReset([] {
        ImageCache2 = {};
        ImageCache2Index = 0;
        ImageCache2Dir = 1;
    });
}

bool FileCache::SaveToCache(const engine::HttpRequest& www) {
    // The HTTP client put a streamed body into its file, whole, before the request completed.
    if (www.Destination()) return www.IsDone() && !www.HasFailed();
    const std::string url(WithoutQuery(www.Url()));
    const FileUrlResult classified = ClassifyFileUrl(url);
    if (!classified) return false;
    const fs::path& path = classified->cachePath;
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (classified->kind == EFileType::Data) {
        // A document is checked before it is kept: what is stored is read again at every start.
        std::string text = www.Text();
        if (DocumentLimits::Check(text, url) != DocumentLimits::Verdict::Accepted) return false;
        // An empty result means the store failed and the old checksum entry stayed.
        return !Utilities::SaveJson(text, classified->id, path.parent_path(), "." + classified->format).empty();
    }
    return engine::AtomicFile::Write(path, std::span<const std::uint8_t>(www.Bytes()));
}

std::shared_ptr<engine::Texture> FileCache::LoadImageFromCache2(std::string_view fileUrl) {
    const std::string id = FileIdOf(fileUrl);
    for (int slot = Texture2dCacheLimit - 1; slot >= 0; --slot) {
        if (ImageCache2[slot].first == id) return ImageCache2[slot].second;
    }
    return nullptr;
}

std::shared_ptr<engine::Texture> FileCache::LoadImageFromCache(std::string_view fileUrl) {
    return LoadImageFromCache(fileUrl, nullptr);
}

std::shared_ptr<engine::Texture> FileCache::LoadImageFromCache(std::string_view fileUrl,
                                                                 std::shared_ptr<engine::Texture> decoded) {
    WatchEngineReset();
    if (auto texture = LoadImageFromCache2(fileUrl)) return texture;
    const FileUrlResult classified = ClassifyFileUrl(fileUrl);
    if (!classified) return nullptr;
    std::shared_ptr<engine::Texture> texture = std::move(decoded);
    if (!texture)
        if (auto bytes = engine::AtomicFile::Read(classified->cachePath)) texture = engine::ImageCodec::Decode(*bytes);
    // A file that does not decode takes no slot from a picture that does.
    if (!texture) return nullptr;
    texture->SetName(classified->name);
    ImageCache2[ImageCache2Index] = {classified->id, texture};
    AdvanceCacheSlot(ImageCache2Index, ImageCache2Dir, Texture2dCacheLimit);
    return texture;
}

std::shared_ptr<engine::Texture> FileCache::LoadColoredIcon(std::string_view fileUrl) {
    const FileUrlResult classified = ClassifyFileUrl(fileUrl);
    if (!classified) return nullptr;
    const fs::path folder = Utilities::SavePath() / KindName(EFileType::Image);
    const fs::path icon = folder / (classified->id + ".jpg");
    // A JPEG tile picture is itself replaced by the icon on disk; its cache is the icon.
    if (icon == classified->cachePath) return nullptr;
    if (auto cached = LoadImageFromCache2(fileUrl); cached && cached->GetName() == ColoredIconName) return cached;
    if (!AdoptLegacyName(folder, fileUrl, ".jpg")) return nullptr;
    std::shared_ptr<engine::Texture> texture;
    if (auto bytes = engine::AtomicFile::Read(icon)) texture = engine::ImageCodec::DecodeJpeg(*bytes);
    if (!texture) return nullptr;
    texture->SetName(ColoredIconName);
    UpdateCache(classified->id, texture);
    return texture;
}

void FileCache::UpdateCache(const std::string& id, const std::shared_ptr<engine::Texture>& texture) {
    WatchEngineReset();
    for (auto& slot : ImageCache2)
        if (slot.first == id) slot.second = texture;
}

engine::Task FileCache::LoadAudioFromCache(std::string fileUrl, std::function<void(std::shared_ptr<AudioClip>)> onLoad,
                                             FMFailureCallback onFail) {
    std::shared_ptr<AudioClip> clip;
    if (const FileUrlResult classified = ClassifyFileUrl(fileUrl)) clip = LoadAudioClip(classified->cachePath, classified->id);
    if (clip) {
        DelegatesExtensions::SafeInvoke(onLoad, clip);
    } else {
        // An error page or a cut-off download saved under an audio name must not count as cached,
        // or it would never be fetched again.
        engine::Log::Warning("Cannot load the audio of " + fileUrl);
        CachePaths::RemoveFile(fileUrl);
        DelegatesExtensions::SafeInvoke(onFail);
    }
    co_return;
}

DataList FileCache::LoadDataFromCache(const std::vector<std::string>& urls) {
    DataList texts;
    for (const std::string& url : urls) {
        if (const FileUrlResult classified = ClassifyFileUrl(url)) {
            texts.push_back(Utilities::LoadJsonData(classified->id, classified->cachePath.parent_path(), "." + classified->format));
        } else {
            texts.emplace_back();
        }
    }
    return texts;
}

VideoList FileCache::GetVideoAddresses(const std::vector<std::string>& urls) {
    VideoList addresses;
    for (const std::string& url : urls) {
        const FileUrlResult classified = ClassifyFileUrl(url);
        addresses.push_back(classified ? "file://" + classified->cachePath.string() : std::string());
    }
    return addresses;
}

ImageList FileCache::LoadImagesFromCache(const std::vector<std::string>& urls, DecodedImages* decoded) {
    DecodedImages ready;
    if (decoded != nullptr) ready = std::move(*decoded);
    // Decoding one picture after the other would keep the main thread for the sum of them all.
    std::map<std::string, std::shared_ptr<engine::ImageDecodePool::Job>> jobs;
    for (const std::string& url : urls) {
        if (ready.contains(url) || jobs.contains(url) || LoadImageFromCache2(url)) continue;
        if (const FileUrlResult classified = ClassifyFileUrl(url))
            jobs[url] = engine::ImageDecodePool::DecodeFile(classified->cachePath);
    }
    for (auto& [url, job] : jobs)
        if (auto texture = job->Wait()) ready.emplace(url, std::move(texture));
    // In order, through the memory cache, as one by one: each decoded picture is used once, and a
    // picture that left the memory cache in the meantime is read again.
    ImageList textures;
    for (const std::string& url : urls) {
        std::shared_ptr<engine::Texture> texture;
        if (auto found = ready.find(url); found != ready.end()) {
            texture = std::move(found->second);
            ready.erase(found);
        }
        textures.push_back(LoadImageFromCache(url, std::move(texture)));
    }
    return textures;
}

void FileCache::LoadAudioListFromCache(engine::Component& host, const std::vector<std::string>& urls,
                                       std::function<void(const AudioList&)> onLoaded) {
    if (urls.empty()) {
        DelegatesExtensions::SafeInvoke(onLoaded, AudioList{});
        return;
    }
    struct Progress {
        AudioList clips;
        std::size_t ended = 0;
    };
    auto progress = std::make_shared<Progress>();
    const std::size_t expected = urls.size();
    // A clip that cannot load is missing from the list (its caller plays what it has instead);
    // waiting for it would leave the caller waiting for good.
    auto end = [progress, expected, onLoaded] {
        if (++progress->ended == expected) DelegatesExtensions::SafeInvoke(onLoaded, progress->clips);
    };
    for (const std::string& url : urls) {
        host.StartTask(LoadAudioFromCache(
            url,
            [progress, end](std::shared_ptr<AudioClip> clip) {
                progress->clips.push_back(std::move(clip));
                end();
            },
            end));
    }
}

}  // namespace wobblo
