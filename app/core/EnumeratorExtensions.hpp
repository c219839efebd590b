#pragma once

#include "app/core/EnumDescriptions.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <random>
#include <ranges>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace wobblo {

// Collection and enumeration helpers.
class EnumeratorExtensions {
public:
    using JsonFilter = std::function<bool(const nlohmann::ordered_json&)>;

    // The member's description, else its name, else (not a named member) its decimal value.
    // The enumeration must define EnumDescriptions<E>.
    template <class E>
    static std::string GetDescription(const E& enumerationValue) {
        if constexpr (!std::is_enum_v<E>) {
            throw std::invalid_argument("EnumerationValue must be of Enum type (Parameter 'enumerationValue')");
        } else {
            using Table = EnumDescriptions<E>;
            for (const auto& member : Table::Members) {
                if (member.value != enumerationValue) continue;
                if constexpr (requires { Table::Describe(member); }) {
                    return Table::Describe(member);
                } else {
                    return member.description != nullptr ? member.description : member.name;
                }
            }
            using Underlying = std::underlying_type_t<E>;
            auto raw = static_cast<Underlying>(enumerationValue);
            if constexpr (std::is_signed_v<Underlying>) return std::to_string(static_cast<long long>(raw));
            else return std::to_string(static_cast<unsigned long long>(raw));
        }
    }

    // `destIndex` indexes the list after the element was taken out. Throws std::out_of_range.
    template <class T>
    static void MoveItem(std::vector<T>& list, std::size_t currentIndex, std::size_t destIndex) {
        if (currentIndex >= list.size() || destIndex >= list.size()) {
            throw std::out_of_range("MoveItem index out of range");
        }
        T item = std::move(list[currentIndex]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(currentIndex));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(destIndex), std::move(item));
    }

    // From the last index down to 0, so that `action` may remove the element it is given.
    template <std::ranges::random_access_range C, class F>
    static void Each(C& ie, F&& action) {
        for (std::size_t index = std::ranges::size(ie); index-- > 0;) {
            action(std::ranges::begin(ie)[static_cast<std::ptrdiff_t>(index)], index);
        }
    }

    template <std::ranges::range C, class F>
    static C& ForEach(C& source, F&& action) {
        for (auto& element : source) action(element);
        return source;
    }

    template <std::ranges::range C>
    static std::vector<std::ranges::range_value_t<C>> Shuffle(const C& source) {
        std::vector<std::ranges::range_value_t<C>> shuffled(std::ranges::begin(source), std::ranges::end(source));
        std::shuffle(shuffled.begin(), shuffled.end(), Random());
        return shuffled;
    }

    template <std::ranges::range C>
    static std::vector<std::ranges::range_value_t<C>> PickRandom(const C& source, std::size_t count) {
        auto shuffled = Shuffle(source);
        if (count < shuffled.size()) shuffled.resize(count);
        return shuffled;
    }

    // Throws std::invalid_argument for an empty source.
    template <std::ranges::range C>
    static std::ranges::range_value_t<C> PickRandom(const C& source) {
        return RandomAmong(source);
    }

    // Throws std::invalid_argument when there are no elements.
    template <std::ranges::range C>
    static std::ranges::range_value_t<C> RandomAmong(const C& elements) {
        auto index = RandomIndex(static_cast<std::size_t>(std::ranges::distance(elements)));
        return *std::ranges::next(std::ranges::begin(elements), static_cast<std::ptrdiff_t>(index));
    }

    template <class T>
    static T RandomAmong(std::initializer_list<T> elements) {
        return elements.begin()[RandomIndex(elements.size())];
    }

    template <std::ranges::range C>
    static std::vector<std::ranges::range_value_t<C>> TakeLast(const C& source, std::size_t N) {
        auto count = static_cast<std::size_t>(std::ranges::distance(source));
        auto skipped = static_cast<std::ptrdiff_t>(count - std::min(N, count));
        auto first = std::ranges::next(std::ranges::begin(source), skipped);
        return std::vector<std::ranges::range_value_t<C>>(first, std::ranges::end(source));
    }

    template <class T, class U>
    static bool FindAndRemove(std::vector<T>& list, const U& A) {
        auto found = std::find(list.begin(), list.end(), A);
        if (found == list.end()) return false;
        list.erase(found);
        return true;
    }

    template <class T, class U>
    static void NonDuplicatedAdd(std::vector<T>& list, U&& item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(std::forward<U>(item));
    }

    template <class M, class K, class V>
    static void SafeAdd(M& dic, K&& key, V&& val) {
        dic.insert_or_assign(std::forward<K>(key), std::forward<V>(val));
    }

    template <class M, class K>
    static typename M::mapped_type SafeRetrive(const M& dic, const K& key) {
        auto found = dic.find(key);
        return found != dic.end() ? found->second : typename M::mapped_type{};
    }

    template <class T, std::ranges::range C>
    static bool IsEither(const T& obj, const C& collection) {
        return std::ranges::find(collection, obj) != std::ranges::end(collection);
    }

    template <class T>
    static bool IsEither(const T& obj, std::initializer_list<T> collection) {
        return std::ranges::find(collection, obj) != collection.end();
    }

    // A single wrap around either end, so |step| must not exceed the count; beyond that the index
    // stays out of range and std::out_of_range is thrown (after `currentIndex` is set).
    template <class C>
    static auto& JumpBy(C& collection, int startIndex, int step, int& currentIndex) {
        auto count = static_cast<long long>(std::ranges::size(collection));
        long long index = static_cast<long long>(startIndex) + step;
        if (index < 0) index = count - (-index);
        else if (index >= count) index -= count;
        currentIndex = static_cast<int>(index);
        if (index < 0 || index >= count) throw std::out_of_range("JumpBy index out of range");
        return std::ranges::begin(collection)[static_cast<std::ptrdiff_t>(index)];
    }

    // Tokens are an array's elements or an object's values, in order. A token whose filter throws
    // or returns false, or that does not convert to T, is left out. No filter lets all through.
    template <class T>
    static std::vector<T> TryAndFindList(const nlohmann::ordered_json& jList, const JsonFilter& filter) {
        std::vector<T> found;
        if (!jList.is_array() && !jList.is_object()) return found;
        for (const auto& token : jList) {
            if (auto converted = TryAndFind<T>(token, filter)) found.push_back(std::move(*converted));
        }
        return found;
    }

    template <class T>
    static std::optional<T> TryAndFind(const nlohmann::ordered_json& jToken, const JsonFilter& filter) {
        try {
            if (filter && !filter(jToken)) return std::nullopt;
            return jToken.template get<T>();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // One generator per thread, seeded from std::random_device.
    static std::mt19937& Random();

private:
    // Uniform in 0 .. count - 1; throws std::invalid_argument for no elements.
    static std::size_t RandomIndex(std::size_t count);
};

}  // namespace wobblo
