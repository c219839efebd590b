#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace wobblo {

// What a configuration document from the content server (version file, main configuration,
// catalogue, localization table) may be before anything reads it. A broken or hostile server must
// not be able to crash the program or make it hold gigabytes, and a stored document that once got
// in must not do so at every later start.
class DocumentLimits {
public:
    // Nesting of arrays and objects; our documents need fewer than 10 levels, and readers that
    // recurse stay far from the stack's end.
    static constexpr int MaxDepth = 64;
    // The setting "max_document_bytes"; by default a few times the largest real catalogue.
    static std::size_t MaxBytes();
    static constexpr std::size_t DefaultMaxBytes = 16u << 20;

    enum class Verdict { Accepted, TooLarge, TooDeep };

    // Checks the document named `name` (its address, for the log). Bytes that are not UTF-8 are
    // replaced by U+FFFD in place, with one log line naming the document, so one bad name costs no
    // more than its own look. A refused document gets one log line saying why.
    static Verdict Check(std::string& text, std::string_view name);

    // Check in two halves: the reading, which says nothing, and the log lines it gives rise to.
    // A stored catalogue is read while its digest is still being computed, and what was found is
    // told only once the digest has matched, so a file that does not match logs just that.
    struct Findings {
        Verdict verdict = Verdict::Accepted;
        std::size_t bytes = 0;
        std::size_t replaced = 0;
    };
    static Findings Inspect(std::string& text);
    static Verdict Report(const Findings& findings, std::string_view name);
};

}  // namespace wobblo
