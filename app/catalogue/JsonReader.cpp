#include "app/catalogue/JsonReader.hpp"

#include "app/catalogue/DocumentNode.hpp"
#include "app/core/DocumentLimits.hpp"
#include "engine/encoding/JsonDepth.hpp"

#include <bit>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace wobblo {

using Json = nlohmann::ordered_json;

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

#if defined(__x86_64__) || defined(__i386__)
// A catalogue has a '-' in every other name and address, and a search that stops at each of them
// cost a third of a millisecond; 32 bytes at a time it costs a few hundredths.
__attribute__((target("avx2"))) std::size_t FindWideMinusZero(std::string_view text, std::size_t from) {
    const __m256i minus = _mm256_set1_epi8('-');
    const __m256i zero = _mm256_set1_epi8('0');
    for (; from + 33 <= text.size(); from += 32) {
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + from));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + from + 1));
        const auto found = static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(here, minus), _mm256_cmpeq_epi8(next, zero))));
        if (found != 0) return from + static_cast<std::size_t>(std::countr_zero(found));
    }
    return text.find("-0", from);
}
#endif

// The first "-0" at or after `from`, as text.find finds it.
std::size_t FindMinusZero(std::string_view text, std::size_t from) {
#if defined(__x86_64__) || defined(__i386__)
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) return FindWideMinusZero(text, from);
#endif
    return text.find("-0", from);
}

// simdjson reads "-0" as the integer 0 and keeps no sign, where nlohmann makes it a signed
// integer. Outside strings the token can only follow whitespace, '[', ':' or ',' and cannot go on
// with a digit, '.' or an exponent; a match inside a string only costs the slower reader.
bool MayHoldNegativeIntegerZero(std::string_view text) {
    for (std::size_t at = FindMinusZero(text, 0); at != std::string_view::npos; at = FindMinusZero(text, at + 1)) {
        const char before = at == 0 ? ' ' : text[at - 1];
        const char after = at + 2 < text.size() ? text[at + 2] : ' ';
        const bool startsToken = IsWhitespace(before) || before == '[' || before == ':' || before == ',';
        const bool endsToken = !(after >= '0' && after <= '9') && after != '.' && after != 'e' && after != 'E';
        if (startsToken && endsToken) return true;
    }
    return false;
}

}  // namespace

// Recursive: simdjson refuses documents nested deeper than its limit of 1024 levels.
Json TreeOf(simdjson::dom::element element) {
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
    case Type::OBJECT: {
        Json node = Json::object();
        auto& members = node.get_ref<Json::object_t&>();
        const simdjson::dom::object object = element.get_object().value_unsafe();
        members.reserve(object.size());
        for (const simdjson::dom::key_value_pair field : object) {
            // nlohmann keeps a repeated key where it first appeared, with the value given last.
            members.emplace(std::string(field.key), Json()).first->second = TreeOf(field.value);
        }
        return node;
    }
    case Type::ARRAY: {
        Json node = Json::array();
        auto& values = node.get_ref<Json::array_t&>();
        const simdjson::dom::array array = element.get_array().value_unsafe();
        values.reserve(array.size());
        for (const simdjson::dom::element value : array) values.push_back(TreeOf(value));
        return node;
    }
    case Type::STRING:
        return Json(std::string(element.get_string().value_unsafe()));
    case Type::INT64: {
        // nlohmann stores integers without a minus sign as unsigned.
        const int64_t value = element.get_int64().value_unsafe();
        return value < 0 ? Json(value) : Json(static_cast<uint64_t>(value));
    }
    case Type::UINT64:
        return Json(element.get_uint64().value_unsafe());
    case Type::DOUBLE:
        return Json(element.get_double().value_unsafe());
    case Type::BOOL:
        return Json(element.get_bool().value_unsafe());
    case Type::NULL_VALUE:
        break;
    }
    return Json();
}

Json ParseOrderedJson(std::string_view text) {
    // TreeOf() and every later copy of the tree recurse: a deep text must not reach them.
    if (!engine::JsonNestingWithin(text, DocumentLimits::MaxDepth)) return Json(Json::value_t::discarded);
    std::string_view body = text;
    if (body.starts_with(kByteOrderMark)) body.remove_prefix(kByteOrderMark.size());
    if (!MayHoldNegativeIntegerZero(body)) {
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (parser.parse(body.data(), body.size()).get(root) == simdjson::SUCCESS) return TreeOf(root);
    }
    // What simdjson refuses is either not JSON, or JSON it cannot hold (integers beyond 64 bits,
    // nesting deeper than its limit): nlohmann decides, exactly as before.
    return Json::parse(text, nullptr, false);
}

std::optional<SharedJson> ReadSharedJson(std::string_view text, std::size_t readablePastEnd) {
    std::string_view body = text;
    if (body.starts_with(kByteOrderMark)) body.remove_prefix(kByteOrderMark.size());
    if (!MayHoldNegativeIntegerZero(body)) {
        // The parser's own depth limit is the documents' limit: past it the text is refused, as
        // below, without a second scan of its bytes.
        simdjson::dom::parser parser;
        auto document = std::make_shared<SharedJson::Document>();
        simdjson::dom::element root;
        simdjson::error_code error = parser.allocate(body.size(), DocumentLimits::MaxDepth);
        if (error == simdjson::SUCCESS)
            error = parser
                        .parse_into_document(document->parsed, reinterpret_cast<const uint8_t*>(body.data()), body.size(),
                                             readablePastEnd < simdjson::SIMDJSON_PADDING)
                        .get(root);
        if (error == simdjson::SUCCESS)
            return NodeOf(std::move(document), root);
        if (error == simdjson::DEPTH_ERROR) return std::nullopt;
    }
    Json tree = ParseOrderedJson(text);
    if (tree.is_discarded()) return std::nullopt;
    return SharedJson(std::move(tree));
}

}  // namespace wobblo
