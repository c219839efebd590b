/*
 * Reduces the engine's reachability status to yes or no: carrier data and local network count as
 * reachable, any other status does not.
 */
#include "app/content/QXInternet.hpp"

#include "engine/net/Reachability.hpp"

namespace wobblo {

bool QXInternet::CheckInternet() {
    switch (engine::Reachability::Status()) {
        case engine::NetworkReachability::ReachableViaCarrierDataNetwork:
        case engine::NetworkReachability::ReachableViaLocalAreaNetwork:
            return true;
        case engine::NetworkReachability::NotReachable:
            break;
    }
    return false;
}

}  // namespace wobblo
