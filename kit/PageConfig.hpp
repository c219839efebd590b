#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/graphics/Texture.hpp"
#include "engine/math/Vector.hpp"

namespace kit {

// How a page is painted, decided by whoever opens it and read from the page by the canvas and the
// screen around it.
struct PageKind {
    // Glowing lines on a dark picture, with the neon brush as the only tool.
    bool neonMode = false;
    // An outline over the camera's picture.
    bool selfieMode = false;
    // Erasers that bring back a start picture with its glow, not white paper.
    bool advancedEraser = false;

    // Neon and selfie pictures are painted for the moment: nothing is saved or logged.
    bool KeepsPicture() const { return !neonMode && !selfieMode; }
};

// What the canvas is asked to paint: a page with an id, an icon id and a picture to start from.
// A plain object; whoever opens a page makes one and puts it into the shared state.
class PageConfig {
public:
    virtual ~PageConfig() = default;

    // Names the page everywhere (also its saved picture); it is the page's object name.
    std::string uniqueId;
    std::string iconId;
    std::string startImagePath;
    PageKind kind;
    // The cache id of the catalogue tile that shows this page; it takes the new icon when the
    // canvas is switched off. Empty for a page not opened from a tile.
    std::string thumbnailId;

    const std::string& GetName() const { return uniqueId; }
    void SetName(std::string name) { uniqueId = std::move(name); }

    // The page's size in pixels.
    virtual engine::Vector2 GetSize() = 0;

    // Loaded the first time it is asked for, when a path is set and the loader has the picture.
    std::shared_ptr<engine::Texture> StartImageTexture();
    void SetStartImageTexture(std::shared_ptr<engine::Texture> texture) { _startImage = std::move(texture); }

    // The kind of `page`, or an ordinary page's when there is none.
    static PageKind KindOf(const PageConfig* page) { return page != nullptr ? page->kind : PageKind(); }

    // Where pictures named by path come from (the app's file cache); nullptr when not there yet.
    // The kit knows nothing of downloads, so the app installs this once.
    static std::function<std::shared_ptr<engine::Texture>(const std::string& path)> imageLoader;

private:
    std::shared_ptr<engine::Texture> _startImage;
};

}  // namespace kit
