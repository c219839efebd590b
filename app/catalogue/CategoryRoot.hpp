#pragma once

#include "app/ui/UIPanel.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Task.hpp"

namespace engine {
class Button;
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace wobblo {

class CategorySystemInfo;

// The catalogue's navigation bar: the New, Free and Favourites filters each open a sub-level of
// the catalogue, and the search button opens the search view. Every widget is optional.
class CategoryRoot : public UIPanel {
public:
    engine::Ref<UIPanel> SearchPanel;
    engine::Ref<engine::ToggleGroup> NavGroup;
    engine::Ref<engine::Toggle> NewButton;
    engine::Ref<engine::Toggle> FavButton;
    engine::Ref<engine::Toggle> FreeButton;
    engine::Ref<engine::Button> SearchButton;

    // Seven days, in seconds.
    static constexpr long long NewItemAge = 604800;

    engine::Task OnPressNew();
    engine::Task OnPressFree();
    engine::Task OnPressFav();
    engine::Task OnPressSearch();

    void PressNew();
    void PressFree();
    void PressFav();
    void PressSearch();

    // The category system on the root object of the bar's hierarchy; none outside a catalogue.
    CategorySystemInfo* CategorySystem();

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    engine::Ref<CategorySystemInfo> _categorySystemInfo;
};

}  // namespace wobblo
