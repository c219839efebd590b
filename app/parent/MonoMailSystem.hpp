#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/GenericSingleton.hpp"
#include "app/parent/FeedbackOutbox.hpp"
#include "engine/core/Task.hpp"
#include "engine/net/SmtpClient.hpp"

namespace wobblo {

// Sends the feedback reports from the app's own account to the support address, over SMTP with
// STARTTLS on port 587. The account comes from the settings "mail.host", "mail.user",
// "mail.domain", "mail.password" (or WOBBLO_MAIL_PASSWORD) and "mail.support_address"; with any
// of them missing no mail is sent and the report stays in the log. One per scene.
//
// A report kept in the feedback outbox is removed once it is sent; one that could not be sent is
// told to the parent and stays for a later start, when the first sender of the run sends what is
// waiting and tells the parent when an earlier report went.
class MonoMailSystem : public GenericSingleton<MonoMailSystem> {
public:
    using Callback = std::function<void()>;
    using OutcomeCallback = std::function<void(bool sent)>;

    static bool IsConfigured();
    static std::string SupportAddress();

    // `onSuccess` runs once when the send has ended, whatever its outcome, and `onOutcome` beside
    // it says which; the send itself runs on a worker and never holds up a frame.
    void SendMail(const std::string& subject, const std::string& message, std::vector<std::string> to,
                  Callback onSuccess, OutcomeCallback onOutcome = {});
    // Sends a report of the outbox made in this run; a failure is told to the parent.
    void SendKept(const FeedbackOutbox::Letter& letter, Callback onSuccess);
    // Sends the reports that earlier runs left in the outbox, each once a run.
    void SendWaiting();
    const std::string& MailAddress() const { return mailAddress; }

    static constexpr const char* NotSentKey = "OnFeedbackSendFailed";
    static constexpr const char* NotSentText = "Sorry, your message could not be sent. We will try again later.";
    static constexpr const char* EarlierSentKey = "OnEarlierFeedbackSent";
    static constexpr const char* EarlierSentText = "Your earlier message was sent.";

protected:
    void Start() override {
        Initilize();
        SendWaiting();
    }

private:
    void Initilize();
    engine::Task Send(std::string subject, std::string message, std::vector<std::string> to, Callback onSuccess,
                      OutcomeCallback onOutcome);
    // Marks the letter as tried in this run; false when it was tried already.
    static bool FirstTryThisRun(const FeedbackOutbox::Letter& letter);

    engine::SmtpAccount smtpServer;
    std::string mailAddress;
};

}  // namespace wobblo
