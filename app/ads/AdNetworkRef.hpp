#pragma once

#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace wobblo {

// A network seen through one of the ad interfaces. It reads as absent once the network's
// component is destroyed, like any other reference to an engine object.
template <class I>
class AdNetworkRef {
public:
    explicit AdNetworkRef(I* network) : _network(network), _component(dynamic_cast<engine::Component*>(network)) {}

    I* Get() const { return _component ? _network : nullptr; }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    I* _network;
    engine::Ref<engine::Component> _component;
};

// The networks of one kind on `root` and its active descendants, in hierarchy order: their
// priority.
template <class I>
std::vector<AdNetworkRef<I>> CollectAdNetworks(const engine::SceneObject& root) {
    std::vector<AdNetworkRef<I>> networks;
    for (I* network : root.GetComponentsInChildren<I>()) networks.emplace_back(network);
    return networks;
}

}  // namespace wobblo
