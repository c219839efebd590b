#pragma once

#include <string>
#include <vector>

#include "app/catalogue/ICategoryClickable.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Task.hpp"

namespace wobblo {

class Item;

// The handler of a colouring page tile: builds the page description for the canvas, records the
// choice in the kit's shared state, gives the advertisement its chance, makes sure the page's
// pictures are cached and sound, and opens the colouring scene.
class ClickOnColorBook : public engine::Component, public ICategoryClickable {
public:
    static constexpr const char* FailureText = "Oops!, There seems to be an issue....";

    void OnClick(CategorySystemInfo& categoryInfo, ThumbnailHelper& clickedOn) override;
    static void LogAnalytics(const std::string& drawingCategory, const std::string& drawingUID);
    engine::Task DownloadImagesAndLoadScene(std::string sceneToLoad, std::vector<std::string> urlStrings);

    // A page is on its way from a tap to its scene. Taps meanwhile are ignored, so a child who
    // taps twice, or taps another page while the first downloads, gets one scene switch.
    static bool IsOpening();

    // What a tap on this item selects: the scene name and the pictures to fetch; an empty scene
    // name when the item is not a page. Sets the kit's shared state.
    struct Choice {
        std::string scene;
        std::vector<std::string> images;
    };
    static Choice SelectPage(const Item& item);
    // Once the selected page's pictures are checked: starts building its map of areas, which the
    // canvas then takes at its first frame, while the scene loader shows and the scene builds.
    static void PrepareSelectedPage();

protected:
    void OnDisable() override;

private:
    void OnImagesCached(const std::string& sceneToLoad, const std::vector<std::string>& urls);
    void OnImagesFailed();
    void Abandon();

    static inline engine::Ref<ClickOnColorBook> _opening;
    // The tile that was tapped: its ring shows how far the page's pictures have come.
    engine::Ref<ThumbnailHelper> _tappedTile;
    // From the moment the scene loader has the switch, it owns the rest of the road.
    bool _sceneRequested = false;
};

}  // namespace wobblo
