#pragma once

#include <string>

#include "engine/platform/Settings.hpp"

namespace wobblo {

// Keys for outside services and push messages. The Kidoz publisher id and security key belong to
// the maker's account, so they are build settings ("Kidoz.developer_id", "Kidoz.key", or the
// environment variables WOBBLO_KIDOZ_DEVELOPER_ID and WOBBLO_KIDOZ_KEY), not part of the code.
struct AppConstants {
    static std::string KIDOZ_DEVELOPER_ID() { return engine::Settings::GetString("Kidoz.developer_id"); }
    static std::string KIDZO_KEY() { return engine::Settings::GetString("Kidoz.key"); }
    static constexpr const char* UPDATEAPPKEYWORD = "update";
    static constexpr const char* PROMOKEYWORD = "promo";
    static constexpr const char* BUNDLE_VERSION_CODE = "9";
    static inline bool _initialized = false;
};

}  // namespace wobblo
