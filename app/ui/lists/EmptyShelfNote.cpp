/*
 * Fills a shelf's note with picture, hint and placement, then activates it; hiding deactivates it
 * and forgets the spoken tag. The remembered tag and the active state together decide whether the
 * hint is spoken.
 */
#include "app/ui/lists/EmptyShelfNote.hpp"

#include "engine/core/SceneObject.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo {

EmptyShelfNote* EmptyShelfNote::In(engine::SceneObject& shelf) { return shelf.GetComponentInChildren<EmptyShelfNote>(true); }

void EmptyShelfNote::Show(const std::string& pictureName, const std::string& text, bool besideTiles,
                          const std::string& spokenTag) {
    // Must run before the activation at the end, which would make a fresh note look already shown.
    // A changed tag is spoken even while the note stays up.
    if (!IsShown() || spokenTag != _said) {
        _said = spokenTag;
        if (SayHint && !spokenTag.empty()) SayHint(spokenTag);
    }
    if (hint) hint->SetText(text);
    if (picture) {
        auto found = Pictures.find(pictureName);
        // An unknown name clears the sprite, which keeps the picture hidden below.
        picture->sprite = found != Pictures.end() ? found->second : nullptr;
        picture->GetSceneObject().SetActive(!besideTiles && picture->sprite != nullptr);
    }
    const Placement& place = besideTiles ? this->besideTiles : alone;
    if (auto* rect = GetComponent<engine::RectTransform>()) {
        rect->anchorMin = rect->anchorMax = rect->pivot = place.anchor;
        rect->anchoredPosition = place.position;
        rect->sizeDelta = place.size;
    }
    if (hint) hint->fontSize = place.fontSize;
    GetSceneObject().SetActive(true);
}

void EmptyShelfNote::Hide() {
    _said.clear();
    GetSceneObject().SetActive(false);
}

bool EmptyShelfNote::IsShown() const { return GetSceneObject().IsActiveInHierarchy(); }

const std::string& EmptyShelfNote::Hint() const {
    // Static, so the returned reference stays valid when there is no text object.
    static const std::string none;
    return hint ? hint->GetText() : none;
}

}  // namespace wobblo
