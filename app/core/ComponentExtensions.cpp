/*
 * Switches, fills, searches and lays out scene objects and widgets through static functions that
 * keep no state of their own. A null target is tolerated throughout: actions do nothing, and
 * lookups return an empty list or a null pointer. The name search is built on the recursive walk
 * over descendants, so the order of that walk decides which of several equally named objects is
 * found.
 */
#include "app/core/ComponentExtensions.hpp"

#include <cctype>
#include <stdexcept>

namespace wobblo {

using engine::SceneObject;

// The liveness check comes before the casts, so a destroyed object is dropped before its type is
// examined. A component has no switch of its own here: passing one switches its whole scene
// object, and with it the other components there.
void ComponentExtensions::SetActive(engine::Object* object, bool active) {
    if (object == nullptr || !object->GetLiveness()->alive) return;
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
        sceneObject->SetActive(active);
    } else if (auto* component = dynamic_cast<engine::Component*>(object)) {
        component->GetSceneObject().SetActive(active);
    } else {
        throw std::invalid_argument("The object has to be a scene object or a component");
    }
}

void ComponentExtensions::SetText(engine::Text* text, std::string_view value) {
    // Equal text returns early, so calling this repeatedly with the same value never reaches the
    // widget's setter.
    if (text == nullptr || text->GetText() == value) return;
    text->SetText(std::string(value));
}

void ComponentExtensions::SetImage(engine::Image* image, std::shared_ptr<engine::Sprite> imageToSet) {
    // A null imageToSet is still assigned, which takes the current sprite off the image.
    if (image != nullptr) image->sprite = std::move(imageToSet);
}

std::shared_ptr<engine::Sprite> ComponentExtensions::GetSprite(const std::shared_ptr<engine::Texture>& tex) {
    if (!tex) return nullptr;
    // The rectangle is in texture pixels: a 256 by 128 texture gives (0, 0, 256, 128), so nothing
    // is cropped.
    engine::Rect whole(0, 0, static_cast<float>(tex->GetWidth()), static_cast<float>(tex->GetHeight()));
    return std::make_shared<engine::Sprite>(tex, whole, engine::Vector2{0.5f, 0.5f}, tex->GetName());
}

SceneObject* ComponentExtensions::AddChild(SceneObject* parent, const engine::Template* templateObject,
                                           bool worldPositionStays, bool addAtStart) {
    if (templateObject == nullptr) return nullptr;
    SceneObject* instance = templateObject->Instantiate();
    // Without a parent the new instance is returned just as the template made it: no reset, no
    // layer change and no activation.
    if (instance != nullptr && parent != nullptr) {
        instance->SetParent(parent, worldPositionStays);
        if (addAtStart) instance->SetAsFirstSibling();
        instance->GetTransform().ResetLocal();
        // The instance takes over the parent's layer, whatever layer the template had.
        instance->SetLayer(parent->GetLayer());
        instance->SetActive(true);
    }
    return instance;
}

void ComponentExtensions::DestroyChildren(SceneObject* Parent) {
    if (Parent == nullptr) return;
    for (SceneObject* child : Parent->GetChildren()) engine::Destroy(child);
}

std::vector<SceneObject*> ComponentExtensions::GetFirstLevelChildren(const SceneObject* obj) {
    return obj == nullptr ? std::vector<SceneObject*>{} : obj->GetChildren();
}

// The object itself is not in the result. If it has children A and B, and A has a child A1, the
// result is A, A1, B.
std::vector<SceneObject*> ComponentExtensions::GetAllChildren(const SceneObject* obj) {
    std::vector<SceneObject*> all;
    if (obj == nullptr) return all;
    for (SceneObject* child : obj->GetChildren()) {
        all.push_back(child);
        for (SceneObject* below : GetAllChildren(child)) all.push_back(below);
    }
    return all;
}

std::vector<SceneObject*> ComponentExtensions::FindObjectsInChildren(const SceneObject* obj,
                                                                     const std::vector<std::string>& childName) {
    std::vector<SceneObject*> found;
    // The tree is walked once and the list reused for each name, instead of once per name.
    const std::vector<SceneObject*> all = GetAllChildren(obj);
    for (const std::string& name : childName) {
        for (SceneObject* candidate : all) {
            if (candidate->GetName() == name) {
                found.push_back(candidate);
                // Stopping at the first match gives at most one object per name. A missing name
                // leaves no gap, so positions in the result need not match positions in childName,
                // and a name listed twice yields the same object twice.
                break;
            }
        }
    }
    return found;
}

std::vector<SceneObject*> ComponentExtensions::GetActiveChilds(const SceneObject* trans) {
    std::vector<SceneObject*> active;
    if (trans == nullptr) return active;
    // Only direct children are tested; an active object deeper down is not reported.
    for (SceneObject* child : trans->GetChildren())
        if (child->IsActiveSelf()) active.push_back(child);
    return active;
}

engine::Toggle* ComponentExtensions::GetActiveToggle(const engine::ToggleGroup* aGroup) {
    if (aGroup == nullptr) return nullptr;
    // If several toggles are on, the first in the group's order wins.
    for (engine::Toggle* toggle : aGroup->GetToggles())
        if (toggle->IsOn()) return toggle;
    return nullptr;
}

std::string ComponentExtensions::RemoveSpaceAndSymbol(std::string_view value) {
    // Letters and digits of ASCII only: the results name analytics events, whose names allow no more.
    std::string kept;
    for (char c : value) {
        // std::isalnum is undefined for negative values, which a plain char may hold, hence the
        // cast. The test against 0x80 then drops the bytes of multi-byte UTF-8 characters whatever
        // the locale says. "Big Cat_2!" becomes "BigCat_2".
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80 && (std::isalnum(u) || c == '_')) kept.push_back(c);
    }
    return kept;
}

void ComponentExtensions::SetAnchor(engine::RectTransform* source, AnchorPresets allign, float offsetX,
                                    float offsetY) {
    if (source == nullptr) return;
    source->anchoredPosition = {offsetX, offsetY};
    struct Anchors {
        engine::Vector2 min, max;
    };
    // Anchors are fractions of the parent, with y = 0 at the bottom. Equal min and max pin the
    // element to one point, as {1, 1} does for TopRight; different values stretch it, as {0, 1} to
    // {1, 1} does along the whole top edge.
    auto set = [source](Anchors a) {
        source->anchorMin = a.min;
        source->anchorMax = a.max;
    };
    switch (allign) {
        case AnchorPresets::TopLeft: set({{0, 1}, {0, 1}}); break;
        case AnchorPresets::TopCenter: set({{0.5f, 1}, {0.5f, 1}}); break;
        case AnchorPresets::TopRight: set({{1, 1}, {1, 1}}); break;
        case AnchorPresets::MiddleLeft: set({{0, 0.5f}, {0, 0.5f}}); break;
        case AnchorPresets::MiddleCenter: set({{0.5f, 0.5f}, {0.5f, 0.5f}}); break;
        case AnchorPresets::MiddleRight: set({{1, 0.5f}, {1, 0.5f}}); break;
        case AnchorPresets::BottomLeft: set({{0, 0}, {0, 0}}); break;
        case AnchorPresets::BottonCenter: set({{0.5f, 0}, {0.5f, 0}}); break;
        case AnchorPresets::BottomRight: set({{1, 0}, {1, 0}}); break;
        case AnchorPresets::BottomStretch: break;
        case AnchorPresets::VertStretchLeft: set({{0, 0}, {0, 1}}); break;
        case AnchorPresets::VertStretchRight: set({{1, 0}, {1, 1}}); break;
        case AnchorPresets::VertStretchCenter: set({{0.5f, 0}, {0.5f, 1}}); break;
        case AnchorPresets::HorStretchTop: set({{0, 1}, {1, 1}}); break;
        case AnchorPresets::HorStretchMiddle: set({{0, 0.5f}, {1, 0.5f}}); break;
        case AnchorPresets::HorStretchBottom: set({{0, 0}, {1, 0}}); break;
        case AnchorPresets::StretchAll: set({{0, 0}, {1, 1}}); break;
    }
}

}  // namespace wobblo
