#pragma once

#include <string>

#include "app/ui/UIPanel.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/RawImage.hpp"

namespace wobblo {

// Shows a picture given by its URL in the raw image on the same object, through the file cache.
// Loads come a moment after the widget is enabled or scrolls into view, so that a list flung past
// quickly does not start a download for every tile it shows; a tile that leaves the view gives its
// download up.
class UIRemoteImage : public UIPanel {
public:
    static constexpr float LoadDelaySeconds = 1.5f;

    bool isLoadOnRecieveUrl = false;
    bool isLoadOnVisible = true;
    engine::Ref<engine::RawImage> image;

    const std::string& ImageURL() const { return _imageUrl; }
    // Loads at once when isLoadOnRecieveUrl is set.
    void SetImageURL(std::string url);
    // The raw image, looked up on this object on first use.
    engine::RawImage* DynamicImage();
    void SetDynamicImage(engine::RawImage* widget) { image = widget; }

    // Asks the file manager for the picture and shows it; does nothing without a URL.
    void LoadImage();

    void OnVisible() override;
    void OnInvisible() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ScheduleLoad();

    std::string _imageUrl;
};

}  // namespace wobblo
