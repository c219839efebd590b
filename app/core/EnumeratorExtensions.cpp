/*
 * Supplies the random generator and the bounded index behind the shuffling and picking templates.
 */
#include "app/core/EnumeratorExtensions.hpp"

namespace wobblo {

std::mt19937& EnumeratorExtensions::Random() {
    thread_local std::mt19937 generator{std::random_device{}()};
    return generator;
}

std::size_t EnumeratorExtensions::RandomIndex(std::size_t count) {
    // For 0, count - 1 would wrap around to the largest std::size_t.
    if (count == 0) throw std::invalid_argument("RandomAmong needs at least one element");
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(Random());
}

}  // namespace wobblo
