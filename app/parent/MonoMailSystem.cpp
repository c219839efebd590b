/*
 * Sends a text mail without blocking: SendMail starts the Send task, which waits briefly, reads
 * the account afresh, starts the SMTP send and then looks once a frame whether it is done. Both
 * ways out of Send run the callback, so it tells that the attempt has ended and not that mail was
 * delivered.
 */
#include "app/parent/MonoMailSystem.hpp"

#include "app/core/DelegatesExtensions.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Settings.hpp"

namespace wobblo {

// The port and the timeout have defaults, so they are not required here.
bool MonoMailSystem::IsConfigured() {
    for (const char* key : {"mail.host", "mail.user", "mail.domain", "mail.password", "mail.support_address"}) {
        if (engine::Settings::GetString(key).empty()) return false;
    }
    return true;
}

std::string MonoMailSystem::SupportAddress() { return engine::Settings::GetString("mail.support_address"); }

void MonoMailSystem::Initilize() {
    mailAddress = engine::Settings::GetString("mail.user") + "@" + engine::Settings::GetString("mail.domain");
    smtpServer.host = engine::Settings::GetString("mail.host");
    // 587 is the submission port; the setting exists for test servers that cannot bind it.
    smtpServer.port = static_cast<int>(engine::Settings::GetInt("mail.port", 587));
    smtpServer.user = mailAddress;
    smtpServer.password = engine::Settings::GetString("mail.password");
    smtpServer.caFile = engine::Settings::GetString("ca_file");
    // A timeout setting of 0 or less becomes 1 second.
    smtpServer.timeout = std::chrono::seconds(std::max<long long>(1, engine::Settings::GetInt("mail.timeout_seconds", 30)));
}

void MonoMailSystem::SendMail(const std::string& subject, const std::string& message, std::vector<std::string> to,
                              Callback onSuccess) {
    StartTask(Send(subject, message, std::move(to), std::move(onSuccess)));
}

// The arguments arrive by value because the coroutine outlives the call that started it;
// references could dangle after the first wait.
engine::Task MonoMailSystem::Send(std::string subject, std::string message, std::vector<std::string> to,
                                  Callback onSuccess) {
    co_await engine::WaitForSeconds(0.3f);
    // The account is read again for each send, so a changed setting never needs a restart.
    Initilize();
    if (!IsConfigured()) {
        engine::Log::Info("Mail is not set up: the feedback stays on this device");
        // FeedbackSystem relies on this call to write its report to the log.
        DelegatesExtensions::SafeInvoke(onSuccess);
        co_return;
    }
    engine::MailMessage mail{mailAddress, std::move(to), std::move(subject), std::move(message)};
    std::shared_ptr<engine::SmtpSend> send = engine::SmtpClient::Send(smtpServer, mail);
    while (!send->Done()) co_await engine::NextFrame();
    engine::Log::Info(mailAddress + " -- " + send->Details());
    DelegatesExtensions::SafeInvoke(onSuccess);
}

}  // namespace wobblo
