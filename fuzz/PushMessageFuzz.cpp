#include "engine/services/PushMessage.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The message written back as the document it could have come from.
std::string Write(const engine::PushMessage& message) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    document["from"] = message.From;
    if (message.Link) document["link"] = *message.Link;
    if (message.notification)
        document["notification"] = {{"title", message.notification->Title}, {"body", message.notification->Body}};
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    for (const auto& [key, value] : message.Data) data[key] = value;
    document["data"] = data;
    return document.dump();
}

bool Same(const engine::PushMessage& a, const engine::PushMessage& b) {
    const bool sameNotification = a.notification.has_value() == b.notification.has_value() &&
                                  (!a.notification || (a.notification->Title == b.notification->Title &&
                                                       a.notification->Body == b.notification->Body));
    return a.From == b.From && a.Link == b.Link && sameNotification && a.Data == b.Data;
}

}  // namespace

// Any bytes as a dropped push file: refused with a reason, or a message that reads back the same
// from the document it stands for. Nothing over the size limit is ever a message.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    auto message = engine::PushMessage::Parse(text, problem);
    if (!message) {
        if (problem.empty()) std::abort();
        return 0;
    }
    if (size > engine::PushMessage::MaxBytes) std::abort();
    std::string again;
    auto reread = engine::PushMessage::Parse(Write(*message), again);
    if (!reread || !Same(*message, *reread)) std::abort();
    return 0;
}
