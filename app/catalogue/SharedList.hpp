#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace wobblo {

// A list of records that its copies share, read like a vector: the menu reads the lists the
// catalogue store built, tens of thousands of records, instead of keeping copies of its own. A
// change (push_back) gives the changed list its own copy first, so no other holder sees it.
template <class T>
class SharedList {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;
    using iterator = const_iterator;

    SharedList() = default;
    explicit SharedList(std::vector<T> items) : _items(std::make_shared<const std::vector<T>>(std::move(items))) {}
    // `items` inside whatever `owner` keeps alive.
    explicit SharedList(std::shared_ptr<const std::vector<T>> items) : _items(std::move(items)) {}
    SharedList& operator=(std::vector<T> items) { return *this = SharedList(std::move(items)); }

    const std::vector<T>& Get() const {
        static const std::vector<T> none;
        return _items ? *_items : none;
    }
    operator const std::vector<T>&() const { return Get(); }

    std::size_t size() const { return Get().size(); }
    bool empty() const { return Get().empty(); }
    const_iterator begin() const { return Get().begin(); }
    const_iterator end() const { return Get().end(); }
    const T& operator[](std::size_t index) const { return Get()[index]; }
    const T& front() const { return Get().front(); }
    const T& back() const { return Get().back(); }

    void push_back(T item) {
        auto copy = std::make_shared<std::vector<T>>(Get());
        copy->push_back(std::move(item));
        _items = std::move(copy);
    }

private:
    std::shared_ptr<const std::vector<T>> _items;
};

}  // namespace wobblo
