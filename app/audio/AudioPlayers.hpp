/*
 * Generates a family of small components that turn UI events into sound. Each one is an AudioBase,
 * which supplies PlayAudio(), and also one engine handler interface, through which its event
 * arrives; the classes add no state of their own. ListenerTypes.cpp pairs them with event kinds,
 * so that they can be added to objects and found again.
 */
#pragma once

#include "app/audio/AudioBase.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace wobblo {

// One player per UI event kind; each does nothing on its event but PlayAudio().
#define WOBBLO_AUDIO_PLAYER(Name, Handler, Method)                      \
    class Name : public AudioBase, public engine::Handler {             \
    public:                                                             \
        void Method(engine::PointerEventData&) override { PlayAudio(); } \
    };

// Expands to class AudioOnPointerEnter, whose OnPointerEnter calls PlayAudio(). Because of the
// override, a handler and a method name that do not belong together fail to compile.
WOBBLO_AUDIO_PLAYER(AudioOnPointerEnter, IPointerEnterHandler, OnPointerEnter)
WOBBLO_AUDIO_PLAYER(AudioOnPointerExit, IPointerExitHandler, OnPointerExit)
WOBBLO_AUDIO_PLAYER(AudioOnPointerDown, IPointerDownHandler, OnPointerDown)
WOBBLO_AUDIO_PLAYER(AudioOnPointerUp, IPointerUpHandler, OnPointerUp)
WOBBLO_AUDIO_PLAYER(AudioOnPointerClick, IPointerClickHandler, OnPointerClick)
WOBBLO_AUDIO_PLAYER(AudioOnDrag, IDragHandler, OnDrag)
WOBBLO_AUDIO_PLAYER(AudioOnDrop, IDropHandler, OnDrop)
WOBBLO_AUDIO_PLAYER(AudioOnScroll, IScrollHandler, OnScroll)
WOBBLO_AUDIO_PLAYER(AudioOnUpdateSelected, IUpdateSelectedHandler, OnUpdateSelected)
WOBBLO_AUDIO_PLAYER(AudioOnSelect, ISelectHandler, OnSelect)
WOBBLO_AUDIO_PLAYER(AudioOnDeselect, IDeselectHandler, OnDeselect)
WOBBLO_AUDIO_PLAYER(AudioOnMove, IMoveHandler, OnMove)
WOBBLO_AUDIO_PLAYER(AudioOnBeginDrag, IBeginDragHandler, OnBeginDrag)
WOBBLO_AUDIO_PLAYER(AudioOnEndDrag, IEndDragHandler, OnEndDrag)
WOBBLO_AUDIO_PLAYER(AudioOnSubmit, ISubmitHandler, OnSubmit)
WOBBLO_AUDIO_PLAYER(AudioOnCancel, ICancelHandler, OnCancel)

#undef WOBBLO_AUDIO_PLAYER

}  // namespace wobblo
