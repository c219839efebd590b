#include "app/content/UIRemoteImage.hpp"

#include "app/content/FileManager.hpp"
#include "engine/core/Log.hpp"

namespace wobblo {
namespace {
// ScheduleLoad and OnInvisible must share this key, or a pending load could not be cancelled.
constexpr const char* kLoadKey = "LoadImage";
}

void UIRemoteImage::SetImageURL(std::string url) {
    _imageUrl = std::move(url);
    if (isLoadOnRecieveUrl) LoadImage();
}

engine::RawImage* UIRemoteImage::DynamicImage() {
    if (!image) image = GetComponent<engine::RawImage>();
    return image.Get();
}

void UIRemoteImage::LoadImage() {
    if (_imageUrl.empty()) return;
    engine::Ref<UIRemoteImage> self(this);
    const std::string url = _imageUrl;
    FileManager::Instance().GetImage(
        [self, url](const std::optional<ImageList>& textures) {
            if (!self || !textures || textures->empty()) return;
            // A page the child coloured shows its coloured icon instead of the catalogue's picture.
            std::shared_ptr<engine::Texture> picture = FileManager::LoadColoredIcon(url);
            if (!picture) picture = textures->front();
            if (engine::RawImage* widget = self->DynamicImage()) widget->texture = picture;
        },
        this, [url] { engine::Log::Info("Fail to download : " + url); }, nullptr, true, {url});
}

void UIRemoteImage::ScheduleLoad() { Invoke(kLoadKey, LoadDelaySeconds, [this] { LoadImage(); }); }

void UIRemoteImage::OnEnable() { ScheduleLoad(); }

void UIRemoteImage::OnVisible() {
    if (isLoadOnVisible) ScheduleLoad();
}

void UIRemoteImage::OnInvisible() {
    if (_imageUrl.empty()) return;
    CancelInvoke(kLoadKey);
    FileManager::CancelDownload({_imageUrl});
}

void UIRemoteImage::OnDisable() {
    FileManager::RemoveReference(this, nullptr);
    IsVisible = false;
}

}  // namespace wobblo
