/*
 * Builds the table that leads from a UI event kind to the player class for it. Each row wraps one
 * class in two functions, one that adds it and one that finds it, so that callers work with
 * AudioBase pointers and need not name the class.
 */
#include "app/audio/ListenerTypes.hpp"

#include "app/audio/AudioPlayers.hpp"

namespace wobblo {
namespace {

// The lambdas capture nothing: the player class is fixed at compile time and the object comes with
// each call.
template <class Player>
AudioPlayerType TypeOf(std::string name) {
    return AudioPlayerType{
        std::move(name),
        [](engine::SceneObject& object) -> AudioBase* { return object.AddComponent<Player>(); },
        [](engine::SceneObject& object) {
            // A vector of Player pointers does not convert to one of AudioBase pointers, so each
            // is converted singly.
            std::vector<AudioBase*> found;
            for (Player* player : object.GetComponents<Player>()) found.push_back(player);
            return found;
        },
    };
}

}  // namespace

// The key, the class and the name in a row are matched by hand.
std::map<engine::EventTriggerType, AudioPlayerType> MakeListenerTypes() {
    using K = engine::EventTriggerType;
    return {
        {K::PointerEnter, TypeOf<AudioOnPointerEnter>("AudioOnPointerEnter")},
        {K::PointerExit, TypeOf<AudioOnPointerExit>("AudioOnPointerExit")},
        {K::PointerDown, TypeOf<AudioOnPointerDown>("AudioOnPointerDown")},
        {K::PointerUp, TypeOf<AudioOnPointerUp>("AudioOnPointerUp")},
        {K::PointerClick, TypeOf<AudioOnPointerClick>("AudioOnPointerClick")},
        {K::Drag, TypeOf<AudioOnDrag>("AudioOnDrag")},
        {K::Drop, TypeOf<AudioOnDrop>("AudioOnDrop")},
        {K::Scroll, TypeOf<AudioOnScroll>("AudioOnScroll")},
        {K::UpdateSelected, TypeOf<AudioOnUpdateSelected>("AudioOnUpdateSelected")},
        {K::Select, TypeOf<AudioOnSelect>("AudioOnSelect")},
        {K::Deselect, TypeOf<AudioOnDeselect>("AudioOnDeselect")},
        {K::Move, TypeOf<AudioOnMove>("AudioOnMove")},
        {K::BeginDrag, TypeOf<AudioOnBeginDrag>("AudioOnBeginDrag")},
        {K::EndDrag, TypeOf<AudioOnEndDrag>("AudioOnEndDrag")},
        {K::Submit, TypeOf<AudioOnSubmit>("AudioOnSubmit")},
        {K::Cancel, TypeOf<AudioOnCancel>("AudioOnCancel")},
    };
}

}  // namespace wobblo
