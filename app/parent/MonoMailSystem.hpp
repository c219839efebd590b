#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/GenericSingleton.hpp"
#include "engine/core/Task.hpp"
#include "engine/net/SmtpClient.hpp"

namespace wobblo {

// Sends the feedback reports from the app's own account to the support address, over SMTP with
// STARTTLS on port 587. The account comes from the settings "mail.host", "mail.user",
// "mail.domain", "mail.password" (or WOBBLO_MAIL_PASSWORD) and "mail.support_address"; with any
// of them missing no mail is sent and the report stays in the log. One per scene.
class MonoMailSystem : public GenericSingleton<MonoMailSystem> {
public:
    using Callback = std::function<void()>;

    static bool IsConfigured();
    static std::string SupportAddress();

    // `onSuccess` runs once when the send has ended, whatever its outcome; the send itself runs on
    // a worker and never holds up a frame.
    void SendMail(const std::string& subject, const std::string& message, std::vector<std::string> to,
                  Callback onSuccess);
    const std::string& MailAddress() const { return mailAddress; }

protected:
    void Start() override { Initilize(); }

private:
    void Initilize();
    engine::Task Send(std::string subject, std::string message, std::vector<std::string> to, Callback onSuccess);

    engine::SmtpAccount smtpServer;
    std::string mailAddress;
};

}  // namespace wobblo
