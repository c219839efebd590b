#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace wobblo {

// Anything whose elements can be counted without walking them.
template <class C>
concept CountedCollection = requires(const C& c) {
    { c.size() } -> std::convertible_to<std::size_t>;
};

// The collection a list shows, with its type erased: the list only counts it, and the binder casts
// it back to the type it knows. A collection handed over as an lvalue stays the caller's (it must
// outlive the list's use of it); a temporary is moved in and kept alive here.
class ListData {
public:
    ListData() = default;

    template <CountedCollection C>
    static ListData Borrow(const C& collection) {
        return ListData(std::shared_ptr<const void>(std::shared_ptr<const void>{}, &collection), typeid(C),
                        static_cast<int>(collection.size()));
    }
    template <CountedCollection C>
    static ListData Keep(C&& collection) {
        auto owned = std::make_shared<const std::decay_t<C>>(std::forward<C>(collection));
        const int count = static_cast<int>(owned->size());
        return ListData(std::move(owned), typeid(std::decay_t<C>), count);
    }

    bool HasValue() const { return _collection != nullptr; }
    int Count() const { return _count; }
    std::type_index Type() const { return _type; }

    // The collection as `C`, or nullptr when it is another type.
    template <class C>
    const C* TryAs() const {
        return _collection != nullptr && _type == std::type_index(typeid(C)) ? static_cast<const C*>(_collection.get())
                                                                             : nullptr;
    }
    // The collection as `C`; another type is an invalid cast (std::bad_cast).
    template <class C>
    const C& As() const {
        if (const C* typed = TryAs<C>()) return *typed;
        throw std::bad_cast();
    }

private:
    ListData(std::shared_ptr<const void> collection, const std::type_info& type, int count)
        : _collection(std::move(collection)), _type(type), _count(count) {}

    std::shared_ptr<const void> _collection;
    std::type_index _type = typeid(void);
    int _count = 0;
};

}  // namespace wobblo
