/*
 * Sends mail in the background and keeps outbox letters until they have gone out. SendMail starts
 * the Send task, which reads the account, hands the mail to the SMTP client and waits frame by
 * frame for its end. SendKept and SendWaiting add an outcome callback that removes a delivered
 * letter, and they share a set of tried files so that a letter is not sent twice in a run.
 */
#include "app/parent/MonoMailSystem.hpp"

#include <set>

#include "app/core/DelegatesExtensions.hpp"
#include "app/localization/LocalizedText.hpp"
#include "app/ui/UIToastNotification.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Settings.hpp"

namespace wobblo {
namespace {

void Tell(const char* key, const char* english) {
    if (UIToastNotification* toast = UIToastNotification::Instance())
        toast->TriggerToast(LocalizedText::GetLocalizedText(key).value_or(english), 5);
}

}  // namespace

// Port, CA file and timeout are not required here; the port and the timeout have defaults in
// Initilize.
bool MonoMailSystem::IsConfigured() {
    for (const char* key : {"mail.host", "mail.user", "mail.domain", "mail.password", "mail.support_address"}) {
        if (engine::Settings::GetString(key).empty()) return false;
    }
    return true;
}

std::string MonoMailSystem::SupportAddress() { return engine::Settings::GetString("mail.support_address"); }

// Missing user and domain settings leave a bare "@" as the address; Send stops at IsConfigured
// before mailing with it.
void MonoMailSystem::Initilize() {
    mailAddress = engine::Settings::GetString("mail.user") + "@" + engine::Settings::GetString("mail.domain");
    smtpServer.host = engine::Settings::GetString("mail.host");
    // 587 is the submission port; the setting exists for test servers that cannot bind it.
    smtpServer.port = static_cast<int>(engine::Settings::GetInt("mail.port", 587));
    smtpServer.user = mailAddress;
    smtpServer.password = engine::Settings::GetString("mail.password");
    smtpServer.caFile = engine::Settings::GetString("ca_file");
    // At least one second: a setting of 0 or -5 becomes 1.
    smtpServer.timeout = std::chrono::seconds(std::max<long long>(1, engine::Settings::GetInt("mail.timeout_seconds", 30)));
}

void MonoMailSystem::SendMail(const std::string& subject, const std::string& message, std::vector<std::string> to,
                              Callback onSuccess, OutcomeCallback onOutcome) {
    StartTask(Send(subject, message, std::move(to), std::move(onSuccess), std::move(onOutcome)));
}

// The insertion is the test: it succeeds for a new file path and fails for a known one. The reset
// listener is registered once and empties the set, so a restarted engine counts as a new run.
bool MonoMailSystem::FirstTryThisRun(const FeedbackOutbox::Letter& letter) {
    static std::set<std::string> tried;
    static const bool watching = [] {
        engine::Engine::OnEngineReset([] { tried.clear(); });
        return true;
    }();
    (void)watching;
    return tried.insert(letter.file.string()).second;
}

// The result is ignored, as the call is made for its mark: without it a SendWaiting during this
// send would find the letter still in the outbox and mail it again.
void MonoMailSystem::SendKept(const FeedbackOutbox::Letter& letter, Callback onSuccess) {
    FirstTryThisRun(letter);
    SendMail(letter.subject, letter.body, letter.to, std::move(onSuccess), [letter](bool sent) {
        if (sent) FeedbackOutbox::Remove(letter);
        else Tell(NotSentKey, NotSentText);
    });
}

void MonoMailSystem::SendWaiting() {
    if (!IsConfigured()) return;
    for (const FeedbackOutbox::Letter& letter : FeedbackOutbox::Waiting()) {
        if (!FirstTryThisRun(letter)) continue;
        SendMail(letter.subject, letter.body, letter.to, nullptr, [letter](bool sent) {
            if (!sent) return;
            // Removed only after success; a failed letter stays, without a message, for a later
            // run.
            FeedbackOutbox::Remove(letter);
            engine::Log::Info("The feedback report written " + letter.written + " went out now");
            Tell(EarlierSentKey, EarlierSentText);
        });
    }
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first wait.
engine::Task MonoMailSystem::Send(std::string subject, std::string message, std::vector<std::string> to,
                                  Callback onSuccess, OutcomeCallback onOutcome) {
    co_await engine::WaitForSeconds(0.3f);
    // The account is read again for each send, so a changed setting never needs a restart.
    Initilize();
    if (!IsConfigured()) {
        engine::Log::Info("Mail is not set up: the feedback stays on this device");
        DelegatesExtensions::SafeInvoke(onSuccess);
        if (onOutcome) onOutcome(false);
        co_return;
    }
    engine::MailMessage mail{mailAddress, std::move(to), std::move(subject), std::move(message)};
    std::shared_ptr<engine::SmtpSend> send = engine::SmtpClient::Send(smtpServer, mail);
    while (!send->Done()) co_await engine::NextFrame();
    engine::Log::Info(mailAddress + " -- " + send->Details());
    // Runs after a failed send too, and before the outcome callback.
    DelegatesExtensions::SafeInvoke(onSuccess);
    if (onOutcome) onOutcome(send->Succeeded());
}

}  // namespace wobblo
