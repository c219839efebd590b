/*
 * Looks up the root object's category system on first use, and again whenever the kept reference
 * is empty.
 */
#include "app/catalogue/CategoryChild.hpp"

#include "app/catalogue/CategorySystemInfo.hpp"

namespace wobblo {

CategorySystemInfo* CategoryChild::CategoryInfo() {
    if (!_categoryInfo) _categoryInfo = GetSceneObject().GetRoot()->GetComponent<CategorySystemInfo>();
    return _categoryInfo.Get();
}

}  // namespace wobblo
