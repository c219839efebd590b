#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "app/catalogue/ThumbnailTypes.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/math/Color.hpp"

namespace engine {
class CanvasGroup;
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace wobblo {

class CategorySystemInfo;
class UIRemoteImage;

// One catalogue tile: title, remote thumbnail, frame by kind, content-type icon, favourite switch
// and the download status (play icon, download icon, progress ring). Tiles are recycled cells, so
// every binding sets all of this again.
class ThumbnailHelper : public engine::Component {
public:
    static constexpr engine::Color CategoryTitleColor{1, 0.92156863f, 0.015686275f, 1};
    static constexpr engine::Color ItemTitleColor{1, 1, 1, 1};

    engine::Ref<engine::Text> TitleText;
    engine::Ref<UIRemoteImage> ThumbnailImage;
    float ClickResetTime = 1;
    engine::Ref<engine::CanvasGroup> LoaderGroup;
    engine::Ref<engine::Image> LoaderImage;
    engine::Ref<engine::SceneObject> PlayIcon;
    engine::Ref<engine::SceneObject> DownloadIcon;
    engine::Ref<engine::Toggle> FavToggle;
    engine::Ref<engine::Image> ContentTypeIcon;
    // The record shown: an Item for item tiles.
    std::any Data;
    bool IsDownloading = false;
    engine::Event<> OnDownloadStarts;
    TEvent Downloading;
    BEvent IfDownloading;
    engine::Event<> OnDownloadCompleted;
    engine::Ref<engine::Image> FrameR;
    engine::Ref<engine::Image> FrameL;
    std::vector<ThumbnailFrameDetail> Frames;
    engine::Ref<engine::Image> HighlightImage;
    ThumbnailState Sprites;

    void SetContentType(ThumbnailTypes thumbType, const std::string& contentTypeName);
    // The initialiser runs first, while the tile still shows its previous binding.
    void SetDetails(const std::string& thumbnailName, const std::string& thumbnailUrl,
                    const std::function<void()>& onInitAction, std::function<void()> onClick);
    void SetThumbnailState(bool isDownloaded, bool resetFavoriteButton = false, bool isFavorite = false,
                           std::function<void(bool)> onFavoriteToggle = {});
    // Progress from 0 to 100.
    void ShowProgress(float progress);
    void SetFreeContent(bool isFree);
    void SetRelatedData(std::any data) { Data = std::move(data); }
    void SetHighlighted(bool value);
    void SetTitleColor(engine::Color color);

    const std::string& ContentTypeName() const { return _contentTypeName; }
    void SetContentTypeName(const std::string& value);
    ThumbnailTypes ThumbnailType() const { return _thumbnailType; }
    void SetThumbnailType(ThumbnailTypes value);
    bool IsDownloaded() const { return _isDownloaded; }

    engine::Task ResetClick(float time);

    // The category system on the root object of the tile's hierarchy; none outside a catalogue.
    CategorySystemInfo* CategorySystem();

protected:
    void OnCreate() override;

private:
    void OnTap(const std::function<void()>& onClick, engine::Component& resetRunner);
    void PlaySound(const std::string& tag);
    bool RingShowing() const;
    bool DownloadsAllowed() const;

    engine::Ref<CategorySystemInfo> _categorySystemInfo;
    std::string _contentTypeName;
    ThumbnailTypes _thumbnailType = ThumbnailTypes::Category;
    bool _isDownloaded = false;
    bool _alreadyClicked = false;
};

}  // namespace wobblo
