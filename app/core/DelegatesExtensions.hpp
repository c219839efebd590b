#pragma once

#include "engine/core/Event.hpp"

#include <functional>
#include <utility>

namespace wobblo {

// Callbacks are optional everywhere; these call one only when it is there.
class DelegatesExtensions {
public:
    template <class... Params, class... Given>
    static void SafeInvoke(const std::function<void(Params...)>& callBack, Given&&... args) {
        if (callBack) callBack(std::forward<Given>(args)...);
    }

    // An event bound in scene data may be missing altogether.
    template <class... Params, class... Given>
    static void SafeInvoke(const engine::Event<Params...>* event, Given&&... args) {
        if (event != nullptr) event->Invoke(std::forward<Given>(args)...);
    }

    template <class... Params, class... Given>
    static void SafeInvoke(const engine::Event<Params...>& event, Given&&... args) {
        event.Invoke(std::forward<Given>(args)...);
    }
};

}  // namespace wobblo
