/*
 * Rebuilds the texture list: the old children go first, then each picture yields a toggle from the
 * template, whose controller gets the texture to paint with and whose "Image" descendant gets the
 * sprite to show.
 */
#include "app/colouring/AddTextureToList.hpp"

#include "app/colouring/ChangeLineTextureOnClickController.hpp"
#include "engine/ui/Image.hpp"

namespace wobblo {

namespace {

// Searches depth first: a child's whole subtree comes before its next sibling, and the object
// itself is never tested.
engine::SceneObject* FindDescendant(engine::SceneObject& object, const std::string& name) {
    for (engine::SceneObject* child : object.GetChildren()) {
        if (child->GetName() == name) return child;
        if (engine::SceneObject* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

void AddTextureToList::Populate() {
    for (engine::SceneObject* child : GetSceneObject().GetChildren()) engine::DestroyImmediate(child);
    for (const auto& sprite : Textures) {
        // An empty slot gets no toggle, so the list can be shorter than Textures.
        if (!sprite) continue;
        engine::SceneObject* toggle = textureToggle.Instantiate(&GetSceneObject());
        if (toggle == nullptr) continue;
        toggle->SetName(sprite->GetName());
        if (auto* texture = toggle->GetComponent<ChangeLineTextureOnClickController>())
            texture->Texture = sprite->GetTexture();
        if (engine::SceneObject* image = FindDescendant(*toggle, "Image"))
            if (auto* picture = image->GetComponent<engine::Image>()) picture->sprite = sprite;
    }
}

}  // namespace wobblo
