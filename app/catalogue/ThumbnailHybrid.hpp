#pragma once

#include "app/catalogue/ThumbnailTypes.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace wobblo {

class ThumbnailHelper;

// A list cell that can show a category or an item: it holds one tile of each and shows the one
// that fits the node it is bound to.
class ThumbnailHybrid : public engine::Component {
public:
    engine::Ref<engine::SceneObject> CategoryThumbnail;
    engine::Ref<engine::SceneObject> ItemThumbnail;

    // The tile shown; none before the first binding.
    ThumbnailHelper* GetThumbnailHelper() const { return _thumbnailHelper.Get(); }
    // Shows the tile for `type` and returns it; kinds other than Category and Item change nothing.
    ThumbnailHelper* SetThumbnailType(ThumbnailTypes type);

protected:
    void OnCreate() override;

private:
    engine::Ref<ThumbnailHelper> _thumbnailHelper;
};

}  // namespace wobblo
