#pragma once

#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/EventHandlers.hpp"

namespace engine {

// Delivers one kind of event to the handlers of an object, or of the nearest parent that has one.
// `H` is a handler interface (IPointerClickHandler, ...).
class ExecuteEvents {
public:
    template <class H>
    struct Kind;

    // Handlers of kind H on this object: enabled components on an active object that take the kind.
    template <class H>
    static std::vector<Ref<Component>> HandlersOn(SceneObject& object) {
        std::vector<Ref<Component>> handlers;
        if (!object.IsActiveInHierarchy()) return handlers;
        for (const auto& c : object.Components()) {
            auto* handler = dynamic_cast<H*>(c.get());
            if (handler != nullptr && c->IsActiveAndEnabled() && handler->AcceptsEvent(Kind<H>::type)) {
                handlers.emplace_back(c.get());
            }
        }
        return handlers;
    }

    template <class H>
    static bool CanHandle(SceneObject& object) {
        return !HandlersOn<H>(object).empty();
    }

    // The object itself or its nearest parent that takes this kind; null when none does.
    template <class H>
    static SceneObject* GetEventHandler(SceneObject* start) {
        for (SceneObject* o = start; o != nullptr; o = o->GetParent())
            if (CanHandle<H>(*o)) return o;
        return nullptr;
    }

    // Calls every handler of kind H on `target`; true when there was one.
    template <class H>
    static bool Execute(SceneObject* target, PointerEventData& data) {
        if (target == nullptr) return false;
        std::vector<Ref<Component>> handlers = HandlersOn<H>(*target);
        for (Ref<Component>& ref : handlers) {
            Component* c = ref.Get();
            if (c == nullptr || !c->IsActiveAndEnabled()) continue;
            // A failing handler is logged and the others still hear of the event.
            try {
                Kind<H>::Call(*dynamic_cast<H*>(c), data);
            } catch (const std::exception& e) {
                Log::Error(std::string("Exception in ") + c->GetName() + "." + Kind<H>::name + ": " + e.what());
            }
        }
        return !handlers.empty();
    }

    // Delivers to the nearest object from `start` upwards that takes the kind; returns that object.
    template <class H>
    static SceneObject* ExecuteHierarchy(SceneObject* start, PointerEventData& data) {
        SceneObject* handler = GetEventHandler<H>(start);
        if (handler != nullptr) Execute<H>(handler, data);
        return handler;
    }
};

#define ENGINE_EVENT_KIND(Handler, Type, Method)                                                 \
    template <>                                                                                  \
    struct ExecuteEvents::Kind<Handler> {                                                        \
        static constexpr EventTriggerType type = EventTriggerType::Type;                         \
        static constexpr const char* name = #Method;                                             \
        static void Call(Handler& h, PointerEventData& d) { h.Method(d); }                       \
    };

ENGINE_EVENT_KIND(IPointerEnterHandler, PointerEnter, OnPointerEnter)
ENGINE_EVENT_KIND(IPointerExitHandler, PointerExit, OnPointerExit)
ENGINE_EVENT_KIND(IPointerDownHandler, PointerDown, OnPointerDown)
ENGINE_EVENT_KIND(IPointerUpHandler, PointerUp, OnPointerUp)
ENGINE_EVENT_KIND(IPointerClickHandler, PointerClick, OnPointerClick)
ENGINE_EVENT_KIND(IInitializePotentialDragHandler, InitializePotentialDrag, OnInitializePotentialDrag)
ENGINE_EVENT_KIND(IBeginDragHandler, BeginDrag, OnBeginDrag)
ENGINE_EVENT_KIND(IDragHandler, Drag, OnDrag)
ENGINE_EVENT_KIND(IEndDragHandler, EndDrag, OnEndDrag)
ENGINE_EVENT_KIND(IDropHandler, Drop, OnDrop)
ENGINE_EVENT_KIND(IScrollHandler, Scroll, OnScroll)
ENGINE_EVENT_KIND(ISelectHandler, Select, OnSelect)
ENGINE_EVENT_KIND(IDeselectHandler, Deselect, OnDeselect)
ENGINE_EVENT_KIND(IUpdateSelectedHandler, UpdateSelected, OnUpdateSelected)
ENGINE_EVENT_KIND(IMoveHandler, Move, OnMove)
ENGINE_EVENT_KIND(ISubmitHandler, Submit, OnSubmit)
ENGINE_EVENT_KIND(ICancelHandler, Cancel, OnCancel)

#undef ENGINE_EVENT_KIND

}  // namespace engine
