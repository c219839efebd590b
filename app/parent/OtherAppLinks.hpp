#pragma once

#include <string>

#include "app/catalogue/CategoryChild.hpp"
#include "app/catalogue/CategoryPopulateOverride.hpp"
#include "app/catalogue/ICategoryClickable.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/tween/Sequence.hpp"

namespace wobblo {

class ThumbnailHelper;
class UIRemoteImage;

// Fills the other-apps catalogue's levels with each app's icon instead of a page thumbnail.
class OtherAppPopulateOverride : public CategoryPopulateOverride {
public:
    void OverridevoidCreateAndFill(UIPanel& panelContainer, const engine::Template& thumbnailTemplate,
                                   const LevelNodeList& jData, bool containsOnlyItems) override;
};

// A tap on an other-app tile: the app's store page, once a grown-up has passed the gate.
class ClickOnAppLinks : public engine::Component, public ICategoryClickable {
public:
    // Throws std::bad_any_cast when the tile does not carry an item.
    void OnClick(CategorySystemInfo& categoryInfo, ThumbnailHelper& clickedOn) override;
};

// One button that cycles through the other apps, fading from one icon to the next, and opens the
// store page of the app it shows.
class OtherAppButtonImageSwitch : public engine::Component {
public:
    float SwitchInterval = 30;
    // An object of the other-apps catalogue's hierarchy; none looks in this button's own.
    engine::Ref<engine::SceneObject> CategoryTransform;
    int index = 0;
    std::string activeLink;

    UIRemoteImage* RemoteImage();
    CategorySystemInfo* CategoryInfo();
    void StartSwitching();
    void SwitchApp();
    void OnClick();

private:
    engine::Ref<UIRemoteImage> _remoteImage;
    engine::Ref<CategorySystemInfo> _categoryInfo;
};

// A header showing the name and picture of the category whose items are listed.
class ParentDetails : public CategoryChild {
protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    engine::Ref<ThumbnailHelper> _tHelper;
};

}  // namespace wobblo
