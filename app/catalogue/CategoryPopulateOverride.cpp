/*
 * Looks up the category system on the same object, keeps it for later calls, and answers a request
 * to fill a level with one debug line naming that system, or "null" without one, leaving the panel
 * untouched.
 */
#include "app/catalogue/CategoryPopulateOverride.hpp"

#include "app/catalogue/CategorySystemInfo.hpp"
#include "engine/core/Log.hpp"

namespace wobblo {

CategorySystemInfo* CategoryPopulateOverride::CategoryInfo() {
    if (!_categoryInfo) _categoryInfo = GetComponent<CategorySystemInfo>();
    return _categoryInfo.Get();
}

void CategoryPopulateOverride::OverridevoidCreateAndFill(UIPanel&, const engine::Template&,
                                                         const LevelNodeList&, bool) {
    CategorySystemInfo* info = CategoryInfo();
    const std::string name = info != nullptr ? info->GetName() : std::string("null");
    engine::Log::Debug("Overriding the populate rule for @" + name + "...");
}

}  // namespace wobblo
