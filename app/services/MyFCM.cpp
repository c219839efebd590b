/*
 * Listens for push messages, joins a topic and checks that the push service is ready, logging each
 * step. Start leads to Init, which adds the listeners and starts two asynchronous calls; OnDestroy
 * takes the listeners off again. A message's data entries are searched for the promotion key, and
 * a link found there is opened only by way of the parental gate.
 */
#include "app/services/MyFCM.hpp"

#include "app/core/AppConstants.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Application.hpp"

namespace wobblo {

using engine::Log;
using engine::PushClient;

void MyFCM::Start() {
    Log::Debug("Start Checkpost 1");
    Init();
}

void MyFCM::OnDestroy() {
    // The listeners hold a plain this, so they must be gone before the object is. Passing this as
    // the owner is what lets both be removed here.
    if (!_subscribed) return;
    PushClient::MessageReceived().RemoveListeners(this);
    PushClient::TokenReceived().RemoveListeners(this);
}

void MyFCM::Init() {
    Log::Debug("Start Checkpost 2");
    // A second Init does not add the listeners again, so a message is not handled twice. The two
    // calls below are repeated.
    if (!_subscribed) {
        _subscribed = true;
        PushClient::MessageReceived().AddListener([this](const engine::PushMessage& m) { OnMessageReceived(m); }, this);
        PushClient::TokenReceived().AddListener([this](const std::string& token) { OnTokenReceived(token); }, this);
    }
    // The answers may come after the component is destroyed, so the callbacks hold a Ref and test
    // it.
    engine::Ref<MyFCM> self(this);
    PushClient::SubscribeAsync(topic, [self](const PushClient::TaskResult& task) {
        if (self) self->LogTaskCompletion(task, "SubscribeAsync");
    });
    PushClient::CheckAndFixDependenciesAsync([self](const PushClient::TaskResult& task, DependencyStatus status) {
        if (!self) return;
        Log::Debug("Start Checkpost 3");
        if (task.IsFaulted() || task.IsCanceled()) Log::Debug("is faulted");
        Log::Debug("Start Checkpost 4");
        self->dependencyStatus = status;
        if (status == DependencyStatus::Available) {
            Log::Debug("Start Checkpost 5");
            self->InitializeFirebase();
        } else {
            Log::Error(std::string("Could not resolve all Firebase dependencies: ") + PushClient::ToString(status));
        }
    });
}

void MyFCM::InitializeFirebase() {
    Log::Debug("checkpost 1");
    Log::Debug("checkpost 2");
    Log::Debug("Firebase Messaging Initialized");
}

// Returns true only for a task that completed without being cancelled or failing. One that is
// still unfinished gives false and logs nothing.
bool MyFCM::LogTaskCompletion(const PushClient::TaskResult& task, const std::string& operation) {
    if (task.IsCanceled()) {
        Log::Debug(operation + " canceled.");
        return false;
    }
    if (task.IsFaulted()) {
        Log::Debug(operation + " encounted an error.");
        for (const PushClient::Error& error : task.Errors) {
            std::string line;
            // The code is optional: with "7" the line starts "Error.7: ", without one it is the
            // message alone.
            if (error.Code) line = "Error." + *error.Code + ": ";
            Log::Debug(line + error.Message);
        }
        return false;
    }
    if (task.IsCompleted()) {
        Log::Debug(operation + " completed");
        return true;
    }
    return false;
}

void MyFCM::OnMessageReceived(const engine::PushMessage& message) {
    Log::Debug("Received a new message");
    if (message.notification) {
        Log::Debug("title: " + message.notification->Title);
        Log::Debug("body: " + message.notification->Body);
    }
    if (!message.From.empty()) Log::Debug("from: " + message.From);
    if (message.Link) Log::Debug("link: " + *message.Link);
    // Notification, sender and link are logged before this point, so a message without data is
    // still recorded.
    if (message.Data.empty()) return;
    Log::Debug("data:");
    for (const auto& [key, value] : message.Data) {
        Log::Debug("  " + key + ": " + value);
        if (key == AppConstants::PROMOKEYWORD) OpenPromoLink(value);
    }
}

void MyFCM::OnTokenReceived(const std::string& token) {
    // The token identifies this device to the service: it is neither logged nor kept.
    Log::Debug("Received Registration Token: ");
}

// Without a gate set, the link stays closed.
void MyFCM::OpenPromoLink(const std::string& url) {
    if (!PassParentalGate) {
        Log::Debug("Promotion link not opened: it waits for the parental gate");
        return;
    }
    Log::Debug("Promotion link waits for the parental gate");
    // The address is copied into the callback, since the gate may answer after the message is
    // gone.
    PassParentalGate([url] { engine::Application::OpenURL(url); });
}

}  // namespace wobblo
