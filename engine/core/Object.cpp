/*
 * Numbers objects from 1 and, on destruction, clears the flag that their Refs read.
 */
#include "engine/core/Object.hpp"

namespace engine {
namespace {
std::uint64_t nextInstanceId = 1;
}

Object::Object() : _instanceId(nextInstanceId++), _liveness(std::make_shared<detail::Liveness>()) {}

Object::~Object() { _liveness->alive = false; }

}  // namespace engine
