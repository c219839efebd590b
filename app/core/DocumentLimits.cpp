#include "app/core/DocumentLimits.hpp"

#include "engine/core/Log.hpp"
#include "engine/encoding/JsonDepth.hpp"
#include "engine/encoding/Utf8.hpp"
#include "engine/platform/Settings.hpp"

namespace wobblo {

std::size_t DocumentLimits::MaxBytes() {
    const long long bytes = engine::Settings::GetInt("max_document_bytes", static_cast<long long>(DefaultMaxBytes));
    return bytes > 0 ? static_cast<std::size_t>(bytes) : DefaultMaxBytes;
}

DocumentLimits::Verdict DocumentLimits::Check(std::string& text, std::string_view name) {
    if (text.size() > MaxBytes()) {
        engine::Log::Error("Refused " + std::string(name) + ": " + std::to_string(text.size()) +
                           " bytes, more than the limit of " + std::to_string(MaxBytes()));
        return Verdict::TooLarge;
    }
    if (!engine::JsonNestingWithin(text, MaxDepth)) {
        engine::Log::Error("Refused " + std::string(name) + ": nested deeper than " + std::to_string(MaxDepth) +
                           " levels");
        return Verdict::TooDeep;
    }
    if (const std::size_t replaced = engine::RepairUtf8(text)) {
        engine::Log::Warning(std::string(name) + " is not valid UTF-8: " + std::to_string(replaced) +
                             " bad sequences replaced");
    }
    return Verdict::Accepted;
}

}  // namespace wobblo
