/*
 * Decides whether a document may be read and logs the outcome. Inspect measures the text and
 * repairs it if accepted, Report turns the findings into log lines, and Check runs one after the
 * other.
 */
#include "app/core/DocumentLimits.hpp"

#include "engine/core/Log.hpp"
#include "engine/encoding/JsonDepth.hpp"
#include "engine/encoding/Utf8.hpp"
#include "engine/platform/Settings.hpp"

namespace wobblo {

std::size_t DocumentLimits::MaxBytes() {
    const long long bytes = engine::Settings::GetInt("max_document_bytes", static_cast<long long>(DefaultMaxBytes));
    // Zero or a negative setting falls back to the default of 16 << 20 = 16777216 bytes; the cast
    // would turn a negative value into a huge limit.
    return bytes > 0 ? static_cast<std::size_t>(bytes) : DefaultMaxBytes;
}

DocumentLimits::Findings DocumentLimits::Inspect(std::string& text) {
    Findings findings{.bytes = text.size()};
    // The cheap size test runs first, so an oversized text is never scanned. A text of exactly the
    // limit passes. Only an accepted text is modified; a refused one stays as it came.
    if (text.size() > MaxBytes()) findings.verdict = Verdict::TooLarge;
    else if (!engine::JsonNestingWithin(text, MaxDepth)) findings.verdict = Verdict::TooDeep;
    else findings.replaced = engine::RepairUtf8(text);
    return findings;
}

DocumentLimits::Verdict DocumentLimits::Report(const Findings& findings, std::string_view name) {
    switch (findings.verdict) {
        case Verdict::TooLarge:
            engine::Log::Error("Refused " + std::string(name) + ": " + std::to_string(findings.bytes) +
                               " bytes, more than the limit of " + std::to_string(MaxBytes()));
            break;
        case Verdict::TooDeep:
            engine::Log::Error("Refused " + std::string(name) + ": nested deeper than " + std::to_string(MaxDepth) +
                               " levels");
            break;
        case Verdict::Accepted:
            if (findings.replaced > 0) {
                engine::Log::Warning(std::string(name) + " is not valid UTF-8: " + std::to_string(findings.replaced) +
                                     " bad sequences replaced");
            }
            break;
    }
    return findings.verdict;
}

DocumentLimits::Verdict DocumentLimits::Check(std::string& text, std::string_view name) {
    return Report(Inspect(text), name);
}

}  // namespace wobblo
