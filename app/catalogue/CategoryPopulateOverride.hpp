#pragma once

#include "app/catalogue/LevelNodeList.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Template.hpp"

namespace wobblo {

class CategorySystemInfo;
class UIPanel;

// Sits beside a CategorySystemInfo and takes over how its levels are filled.
class CategoryPopulateOverride : public engine::Component {
public:
    // The category system on the same object.
    CategorySystemInfo* CategoryInfo();

    virtual void OverridevoidCreateAndFill(UIPanel& panelContainer, const engine::Template& thumbnailTemplate,
                                           const LevelNodeList& jData, bool containsOnlyItems);

private:
    engine::Ref<CategorySystemInfo> _categoryInfo;
};

}  // namespace wobblo
