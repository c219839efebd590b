/*
 * Turns the text of one push message into a PushMessage, or into a reason for refusing it. Parse
 * checks the size first, then the JSON as a whole, then member by member, and stops at the first
 * problem, so `problem` names just that one. OptionalText does the check for the single text
 * members.
 */
#include "engine/services/PushMessage.hpp"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// A missing key and a null both count as absent: the call succeeds and leaves `out` as it was.
bool OptionalText(const Json& object, const char* key, std::optional<std::string>& out, std::string& problem) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return true;
    if (!found->is_string()) {
        problem = std::string("\"") + key + "\" is not a text";
        return false;
    }
    out = found->get<std::string>();
    return true;
}

}  // namespace

std::optional<PushMessage> PushMessage::Parse(std::string_view text, std::string& problem) {
    // Checked before parsing, so an oversized text costs no parsing; exactly 65536 bytes still
    // pass.
    if (text.size() > MaxBytes) {
        problem = "larger than " + std::to_string(MaxBytes / 1024) + " KB";
        return std::nullopt;
    }
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        problem = "not JSON, or cut short";
        return std::nullopt;
    }
    if (!document.is_object()) {
        problem = "not a JSON object";
        return std::nullopt;
    }
    PushMessage message;
    std::optional<std::string> from;
    if (!OptionalText(document, "from", from, problem) || !OptionalText(document, "link", message.Link, problem))
        return std::nullopt;
    // A missing "from" and an empty one read the same here, while Link keeps the difference.
    message.From = from.value_or("");
    if (auto found = document.find("notification"); found != document.end() && !found->is_null()) {
        if (!found->is_object()) {
            problem = "\"notification\" is not an object";
            return std::nullopt;
        }
        std::optional<std::string> title, body;
        if (!OptionalText(*found, "title", title, problem) || !OptionalText(*found, "body", body, problem))
            return std::nullopt;
        // An empty object still gives a notification, with both texts empty.
        message.notification = Notification{title.value_or(""), body.value_or("")};
    }
    if (auto found = document.find("data"); found != document.end() && !found->is_null()) {
        if (!found->is_object()) {
            problem = "\"data\" is not an object";
            return std::nullopt;
        }
        // One bad entry refuses the whole message: {"a": "1", "n": 2} fails at "n".
        for (const auto& [key, value] : found->items()) {
            if (!value.is_string()) {
                problem = "data entry \"" + key + "\" is not a text";
                return std::nullopt;
            }
            message.Data.emplace_back(key, value.get<std::string>());
        }
    }
    return message;
}

}  // namespace engine
