#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/services/PushClient.hpp"

namespace wobblo {

// Subscribes the device to push messages on its first frame, logs what arrives and opens the
// promotion link a message carries, once a grown-up has passed the parental gate.
class MyFCM : public engine::Component {
public:
    using DependencyStatus = engine::PushClient::DependencyStatus;

    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    std::string topic = "wb_all";

    // A link out of a children's app goes through a grown-up: the gate runs `passed` only once it
    // is passed. Until the parent area provides it, promotion links are logged and not opened.
    static inline std::function<void(std::function<void()> passed)> PassParentalGate;

    void Init();
    bool LogTaskCompletion(const engine::PushClient::TaskResult& task, const std::string& operation);
    void OnMessageReceived(const engine::PushMessage& message);
    void OnTokenReceived(const std::string& token);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void InitializeFirebase();
    void OpenPromoLink(const std::string& url);

    bool _subscribed = false;
};

}  // namespace wobblo
