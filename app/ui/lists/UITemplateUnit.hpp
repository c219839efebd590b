#pragma once

#include <utility>

#include "app/ui/UIPanel.hpp"

namespace wobblo {

// A panel that shows one element.
template <class T>
class UITemplateUnit : public UIPanel {
public:
    T mData{};

    virtual void UpdateUI() {}
    virtual void SetData(T data) {
        mData = std::move(data);
        UpdateUI();
    }
};

}  // namespace wobblo
