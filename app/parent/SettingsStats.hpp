#pragma once

#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo {

// One line of the settings screen's statistics board: a number and its unit.
class SettingsStats : public engine::Component {
public:
    engine::Ref<engine::Text> Stats;
    engine::Ref<engine::Text> Unit;

    void SetStats(const std::string& stat, const std::string& unit) {
        if (Stats) Stats->SetText(stat);
        if (Unit) Unit->SetText(unit);
    }
};

}  // namespace wobblo
