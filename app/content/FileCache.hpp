#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/content/AudioClip.hpp"
#include "app/content/FMDownloadObject.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Task.hpp"
#include "engine/graphics/Texture.hpp"
#include "engine/net/HttpRequest.hpp"

namespace wobblo {

// Moves the slot index of the picture cache one step: up to the last slot, back down to the first,
// and up again, so that the slots fill 0, 1, ..., limit - 1, limit - 2, ..., 0, 1, ...
void AdvanceCacheSlot(int& index, int& direction, int limit);

// The contents of the file cache: responses stored under their URL's name, and read back as the
// request operations deliver them, with up to a hundred decoded pictures kept in memory.
class FileCache {
public:
    static constexpr int Texture2dCacheLimit = 100;
    using ImageCacheSlot = std::pair<std::string, std::shared_ptr<engine::Texture>>;

    // Decoded pictures by file identifier, filled in a back-and-forth sweep (AdvanceCacheSlot).
    static inline std::array<ImageCacheSlot, Texture2dCacheLimit> ImageCache2{};
    static inline int ImageCache2Index = 0;
    static inline int ImageCache2Dir = 1;
    // The name a coloured page icon carries in the picture cache.
    static constexpr const char* ColoredIconName = "coloured icon";

    // Stores a finished response under the name of its URL without the query. False when it cannot
    // be stored, which fails its batch rather than completing with a file missing.
    static bool SaveToCache(const engine::HttpRequest& www);

    // The picture of the cached file, decoded once and then served from memory; none when the file
    // is missing or does not decode.
    static std::shared_ptr<engine::Texture> LoadImageFromCache(std::string_view fileUrl);
    // The same with the file's picture already decoded (`decoded`, when not null, is used instead
    // of reading the file).
    static std::shared_ptr<engine::Texture> LoadImageFromCache(std::string_view fileUrl,
                                                              std::shared_ptr<engine::Texture> decoded);
    // Only the in-memory picture.
    static std::shared_ptr<engine::Texture> LoadImageFromCache2(std::string_view fileUrl);
    // The icon the colouring screen saved for the tile picture of this URL, when the child coloured
    // that page (a JPEG named after the URL's identifier in the image folder): from memory once it
    // was loaded or handed over, else decoded and put in the URL's cache slots. None otherwise.
    static std::shared_ptr<engine::Texture> LoadColoredIcon(std::string_view fileUrl);
    // Replaces the picture of every slot that holds this identifier.
    static void UpdateCache(const std::string& id, const std::shared_ptr<engine::Texture>& texture);
    // Frame task: loads the cached audio file, named by its identifier, into onLoad; onFail when it
    // is missing or not playable, which also removes it from the cache.
    static engine::Task LoadAudioFromCache(std::string fileUrl, std::function<void(std::shared_ptr<AudioClip>)> onLoad,
                                           FMFailureCallback onFail);

    // The contents of cached files, as the request operations deliver them.
    static DataList LoadDataFromCache(const std::vector<std::string>& urls);
    static VideoList GetVideoAddresses(const std::vector<std::string>& urls);
    // Pictures that are neither in memory nor in `decoded` are decoded on the pool, all at once.
    static ImageList LoadImagesFromCache(const std::vector<std::string>& urls, DecodedImages* decoded = nullptr);
    // Every clip that loads, in the order they loaded, once every file was tried; the loads run as
    // frame tasks of `host`.
    static void LoadAudioListFromCache(engine::Component& host, const std::vector<std::string>& urls,
                                       std::function<void(const AudioList&)> onLoaded);

    // Pictures in memory belong to one run of the engine.
    static void WatchEngineReset();
};

}  // namespace wobblo
