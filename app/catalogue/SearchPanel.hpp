#pragma once

#include <string>

#include "app/catalogue/CategoryChild.hpp"
#include "engine/core/Ref.hpp"

namespace wobblo {

class UIPanel;

// The search view: each text its field reports is looked up by tag and the matching items are
// shown as item tiles in the view's scroll list.
class SearchPanel : public CategoryChild {
public:
    void OnTextEnter(const std::string& text);

protected:
    void OnCreate() override;

private:
    engine::Ref<UIPanel> _searchPanel;
};

}  // namespace wobblo
