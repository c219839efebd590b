/*
 * Sends the feedback form through the real mail path to servers on loopback and checks what
 * arrives, what is logged and what is kept. A test sets up an account, fills the form and presses
 * finish; the thanks appear at once while a worker sends the mail, so the tests run frames until
 * the line that ends a send shows up in the log. A failed send leaves the report in the outbox,
 * from which a later start sends it. Throughout, the password, the writer's address and the device
 * id must stay out of the log, and typed text out of the analytics.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "app/parent/FeedbackOutbox.hpp"
#include "app/parent/FeedbackPanel.hpp"
#include "app/parent/FeedbackSystem.hpp"
#include "app/parent/MonoMailSystem.hpp"
#include "app/parent/Option.hpp"
#include "app/parent/Rating.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/services/AnalyticsManager.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "app/ui/UIToastNotification.hpp"
#include "app/ui/UiTestSupport.hpp"
#include "engine/encoding/Base64.hpp"
#include "engine/platform/DataFolder.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/storage/PreferenceStore.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Toggle.hpp"
#include "support/SmtpServer.hpp"
#include "support/ScratchFolder.hpp"

namespace wobblo {
namespace {

namespace fs = std::filesystem;
using testsupport::SmtpServer;
using testsupport::TestCertificate;

// Used both for the account and for the server's login, and searched for in the log, so it must
// not look like anything logged by chance.
constexpr const char* kPassword = "s3cret-Pa55";

// The feedback form of the shipped template, sent to a real SMTP server on loopback.
class FeedbackMailTest : public testsupport::AppUiTest {
protected:
    FeedbackMailTest() {
        std::string pattern = (fs::temp_directory_path() / "wobblo-feedback-XXXXXX").string();
        _root = testsupport::MakeScratchFolder(pattern);
        engine::DataFolder::Override(_root);
        engine::PreferenceStore::ResetDefault();
        LocalDataManager::Forget();
        // Each test starts without a mail account; only UseAccount sets one up, and the test
        // without an account depends on that.
        engine::Settings::Clear();
        ::unsetenv("WOBBLO_MAIL_PASSWORD");
    }
    ~FeedbackMailTest() override {
        engine::Settings::Clear();
        ::unsetenv("WOBBLO_MAIL_PASSWORD");
        LocalDataManager::Forget();
        engine::DataFolder::Override({});
        engine::PreferenceStore::ResetDefault();
        fs::remove_all(_root);
    }

    // The account of the sender; the password only in the environment, as a real build keeps it.
    void UseAccount(int port, const std::string& caFile) {
        engine::Settings::Override("mail.host", "127.0.0.1");
        engine::Settings::Override("mail.port", std::to_string(port));
        engine::Settings::Override("mail.user", "feedback");
        engine::Settings::Override("mail.domain", "wobblo.test");
        engine::Settings::Override("mail.support_address", "support@wobblo.test");
        // Bounds the tests with a silent server. It has to stay well below the time RunUntil is
        // willing to wait.
        engine::Settings::Override("mail.timeout_seconds", "3");
        // An empty path sets nothing and also takes nothing back, so in a loop the ca_file of an
        // earlier case stays. That does not make a later server trusted, as each case creates a
        // certificate of its own.
        if (!caFile.empty()) engine::Settings::Override("ca_file", caFile);
        ::setenv("WOBBLO_MAIL_PASSWORD", kPassword, 1);
    }

    // Four stars, the first and third answer of the first question, a typed e-mail and message.
    FeedbackSystem& FillForm(const std::string& email, const std::string& message) {
        // Leaves the form on its last page, so that the caller can look at it before pressing
        // finish. The frames in between let the form start up and react to the rating.
        FeedbackSystem& form = *FeedbackSystem::Instance();
        form.Initialize();
        engine.RunFrames(2);
        // The index counts from zero, so star 3 is the fourth and gives a rating of 4.
        form.Rating->RatingStars[3]->SetIsOn(true);
        engine.RunFrames(8);
        form.OnPressNext();
        form.FeedbackPanel->Options[0]->SelectToggle->SetIsOn(true);
        form.FeedbackPanel->Options[2]->SelectToggle->SetIsOn(true);
        // The press after the rating led to page 1, and each round goes one page further. With
        // five pages the loop runs for 1, 2 and 3 and stops at page 4, the last.
        for (int page = 1; page < form.TotalPages() - 1; ++page) form.OnPressNext();
        form.EmailID->SetText(email);
        form.Message->SetText(message);
        return form;
    }

    // Frames until `done`, with real time passing for the worker; bounded.
    template <class F>
    bool RunUntil(F done) {
        // 1500 rounds of at least 4 ms give the worker six seconds or more, which covers the
        // three-second mail timeout.
        for (int i = 0; i < 1500 && !done(); ++i) {
            engine.RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        // Asks once more, so that a condition met in the last round still counts. The predicate
        // must therefore be harmless to call repeatedly.
        return done();
    }

    // Counts the lines that report the end of a send, whether it succeeded or failed. The prefix
    // is the sender's address, made of the user and domain set in UseAccount.
    int MailLines() const {
        int n = 0;
        for (const auto& line : logLines) n += line.starts_with("feedback@wobblo.test -- ") ? 1 : 0;
        return n;
    }

    // Looks for the text anywhere within a line, so that a secret inside a longer message is found
    // too.
    bool LogHolds(const std::string& text) const {
        for (const auto& line : logLines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    bool LogHoldsPassword() const { return LogHolds(kPassword); }
    // What only the parent and this device should know: never in the log.
    bool LogHoldsWhoWrote(const std::string& email) const {
        return LogHolds(email) || LogHolds(DeviceDetails::OfThisDevice().UniqueId);
    }

    fs::path _root;
};

TEST_F(FeedbackMailTest, TheReportArrivesOverStartTlsFromTheAccountToTheSupportAddressExactly) {
    // The same certificate is presented by the server and named as the trusted one, which is what
    // lets the TLS handshake succeed.
    const TestCertificate cert = TestCertificate::Make(_root / "tls", "smtp");
    SmtpServer server(cert, "feedback@wobblo.test", kPassword);
    ASSERT_TRUE(server.Start()) << server.Log();
    UseAccount(server.Port(), cert.certificate.string());

    // A hostile address and a long message in several scripts must arrive as text only.
    const std::string email = "mia@example.org\r\nBcc: thief@example.net";
    // A line with a single dot ends a message in SMTP, and the next line looks like a command.
    // Either would cut the message short or add a recipient if the text went out unencoded.
    std::string message = "Grüße aus Köln ✓\r\n.\r\nRCPT TO:<thief@example.net>\n";
    // Each repeat is 13 bytes in UTF-8, so this adds one line of 1560 bytes, more than the 998
    // that SMTP allows in a line.
    for (int i = 0; i < 120; ++i) message += "Sehr schön! ";
    FeedbackSystem& form = FillForm(email, message);
    // Copied before finishing, because finishing replaces CurrentFeedback with the complete
    // report, which is built on this text.
    const std::string lead = form.CurrentFeedback;
    form.OnPressFinish();
    EXPECT_EQ(UIPopupBox::Instance()->Description->GetText(), "Thanks for your feedback!");
    EXPECT_EQ(MailLines(), 0) << "thanked before the mail went";
    ASSERT_TRUE(RunUntil([&] { return MailLines() > 0; }));

    EXPECT_EQ(CountLog("feedback@wobblo.test -- sent"), 1) << server.Log();
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 1u) << server.Log();
    EXPECT_EQ(messages[0].from, "feedback@wobblo.test");
    EXPECT_EQ(messages[0].to, std::vector<std::string>{"support@wobblo.test"});
    const std::string& raw = messages[0].content;
    // The first empty line separates the headers from the body.
    const std::size_t bodyAt = raw.find("\r\n\r\n");
    ASSERT_NE(bodyAt, std::string::npos);
    // Two characters more keep the line break of the last header, so a search for a header between
    // line breaks also finds it in last place.
    const std::string headers = raw.substr(0, bodyAt + 2);
    EXPECT_NE(headers.find("\r\nSubject: Wobblo Customer Feedback\r\n"), std::string::npos) << headers;
    EXPECT_NE(headers.find("Content-Type: text/plain; charset=UTF-8"), std::string::npos);
    // The typed address must not have become a header of its own.
    EXPECT_EQ(headers.find("Bcc"), std::string::npos);
    std::string encoded;
    // Base64 in a mail is broken into lines, and the breaks have to go before it can be decoded.
    for (char c : raw.substr(bodyAt + 4)) if (c != '\r' && c != '\n') encoded += c;
    const auto body = engine::Base64::Decode(encoded);
    ASSERT_TRUE(body);
    // The e-mail field is one line: the line break is gone before the report is made.
    EXPECT_EQ(form.EmailID->GetText(), "mia@example.orgBcc: thief@example.net");
    EXPECT_EQ(form.Message->GetText(), message);
    // Builds the report again from its parts and compares it with the decoded mail byte for byte,
    // so nothing may be lost or altered on the way.
    const std::string expected = FeedbackSystem::ComposeReport(lead, 4, form.AnsweredQuestions(), form.EmailID->GetText(),
                                                               message, DeviceDetails::OfThisDevice());
    EXPECT_EQ(std::string(body->begin(), body->end()), expected);
    EXPECT_EQ(form.CurrentFeedback, expected);
    // Exactly one login, and that one over TLS.
    EXPECT_EQ(server.Logins(), "feedback@wobblo.test tls=True\n");
    EXPECT_TRUE(LocalDataManager::SaveData().FeedbackData.RatingDone);
    EXPECT_FALSE(LogHoldsPassword());
    // A few more frames give a second log line the chance to appear before the count.
    engine.RunFrames(5);
    EXPECT_EQ(MailLines(), 1) << "one line for the send";
    EXPECT_FALSE(LogHolds("Rating : ")) << "a sent report is not kept in the log";
    EXPECT_FALSE(LogHoldsWhoWrote("mia@example.org"));
}

// serverTls decides whether the server gets a certificate and so offers STARTTLS, trustServer
// whether that certificate is handed to the mail client as trusted.
struct Refusal {
    const char* name;
    bool serverTls;
    bool trustServer;
};

TEST_F(FeedbackMailTest, NoPlainTextFallbackAndNoUntrustedServerGetTheReportOrThePassword) {
    // The third case trusts a certificate that the server never presents: trust in the settings
    // must not be taken as leave to send in plain text.
    for (const Refusal& refusal : {Refusal{"offers no STARTTLS", false, false}, Refusal{"untrusted certificate", true, false},
                                   Refusal{"no STARTTLS though trusted", false, true}}) {
        SCOPED_TRACE(refusal.name);
        // The checks count lines from the start of the log, so each case needs an empty one.
        logLines.clear();
        const TestCertificate cert = TestCertificate::Make(_root / refusal.name, "smtp");
        SmtpServer server(refusal.serverTls ? std::optional(cert) : std::nullopt, "feedback@wobblo.test", kPassword);
        ASSERT_TRUE(server.Start()) << server.Log();
        UseAccount(server.Port(), refusal.trustServer ? cert.certificate.string() : "");
        FeedbackSystem& form = FillForm("dad@example.org", "hello");
        form.OnPressFinish();
        ASSERT_TRUE(RunUntil([&] { return MailLines() > 0; }));
        engine.RunFrames(5);
        EXPECT_EQ(MailLines(), 1);
        EXPECT_EQ(CountLog("feedback@wobblo.test -- sent"), 0);
        EXPECT_FALSE(LogHolds("Rating : ")) << "a failed send does not spill the report either";
        EXPECT_FALSE(LogHoldsWhoWrote("dad@example.org"));
        EXPECT_TRUE(server.Messages().empty());
        EXPECT_EQ(server.Logins(), "") << "the password never crossed the wire";
        // The thanks do not depend on the outcome, as they are shown before the send has ended.
        EXPECT_EQ(UIPopupBox::Instance()->Description->GetText(), "Thanks for your feedback!");
        EXPECT_FALSE(LogHoldsPassword());
        // Closes the thanks and lets the screen settle, so that the next case starts without an
        // open box.
        UIPopupBox::Instance()->OnOk();
        Settle();
    }
}

// Gives an empty string when no toast or no text exists, so a missing toast shows up as a failed
// comparison and not as a crash.
std::string ToastText() {
    UIToastNotification* toast = UIToastNotification::Instance();
    return toast != nullptr && toast->GetToastText() != nullptr ? toast->GetToastText()->GetText() : "";
}

// A listener on loopback that takes connections and never says a word.
struct MuteListener {
    // Port 0 in the zeroed address lets the system choose a free port, which getsockname then
    // reads back. Nothing calls accept: the system completes connections up to the backlog by
    // itself, so a client connects and then waits for a greeting that never comes.
    MuteListener() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(socket, 4);
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~MuteListener() { ::close(socket); }
    // Opened by its initializer, which runs before the constructor body that binds it.
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
};

// With mute set, the mail goes to the MuteListener and the SMTP server is not started at all; the
// behaviour matters only for a server that runs.
struct FailedSend {
    const char* name;
    bool serverTls;
    bool trustServer;
    bool mute;
    SmtpServer::Behaviour behaviour;
};

TEST_F(FeedbackMailTest, EveryFailedSendIsToldPlainlyAndTheReportWaitsInTheOutbox) {
    const FailedSend cases[] = {
        {"offers no STARTTLS", false, true, false, SmtpServer::Behaviour::Keep},
        {"untrusted certificate", true, false, false, SmtpServer::Behaviour::Keep},
        {"never answers", false, false, true, SmtpServer::Behaviour::Keep},
        {"silent after the message", true, true, false, SmtpServer::Behaviour::SilentAfterData},
    };
    for (const FailedSend& failed : cases) {
        SCOPED_TRACE(failed.name);
        logLines.clear();
        const TestCertificate cert = TestCertificate::Make(_root / failed.name, "smtp");
        SmtpServer server(failed.serverTls ? std::optional(cert) : std::nullopt, "feedback@wobblo.test", kPassword,
                          failed.behaviour);
        MuteListener mute;
        if (!failed.mute) {
            ASSERT_TRUE(server.Start()) << server.Log();
        }
        UseAccount(failed.mute ? mute.port : server.Port(), failed.trustServer ? cert.certificate.string() : "");
        // The case's name is part of the message, so the report found in the outbox can be matched
        // to this send and not to an earlier one.
        FeedbackSystem& form = FillForm("dad@example.org", std::string("hello from ") + failed.name);
        form.OnPressFinish();
        EXPECT_EQ(UIPopupBox::Instance()->Description->GetText(), "Thanks for your feedback!");
        ASSERT_TRUE(RunUntil([&] { return MailLines() > 0; }));
        engine.RunFrames(2);
        // In the last case the server has received the message but does not confirm it. Without
        // that confirmation the send counts as failed and the report is kept.
        EXPECT_EQ(CountLog("feedback@wobblo.test -- sent"), 0);
        EXPECT_EQ(ToastText(), "Sorry, your message could not be sent. We will try again later.");
        const std::vector<FeedbackOutbox::Letter> waiting = FeedbackOutbox::Waiting();
        ASSERT_EQ(waiting.size(), 1u);
        // The outbox must hold the same complete report that the form made, so that a later
        // attempt can send it unchanged.
        EXPECT_EQ(waiting[0].body, form.CurrentFeedback);
        EXPECT_EQ(waiting[0].subject, "Wobblo Customer Feedback");
        EXPECT_EQ(waiting[0].to, std::vector<std::string>{"support@wobblo.test"});
        EXPECT_FALSE(LogHoldsWhoWrote("dad@example.org"));
        // Empties the outbox again, since the next case expects exactly one letter in it.
        FeedbackOutbox::Remove(waiting[0]);
        UIPopupBox::Instance()->OnOk();
        Settle();
    }
}

TEST_F(FeedbackMailTest, ALaterStartSendsWhatWaitsInTheOutboxOnceAndSaysItWent) {
    // What an earlier run left behind, and a file that is no report beside it.
    const std::optional<FeedbackOutbox::Letter> earlier =
        FeedbackOutbox::Keep("Wobblo Customer Feedback", {"support@wobblo.test"}, "Rating : 2\nfrom an earlier run\n");
    // Without a stored letter there would be nothing to send, and its file and time of writing are
    // needed for the checks below.
    ASSERT_TRUE(earlier);
    std::ofstream(FeedbackOutbox::Folder() / "0-stray.json") << "not a report";
    const TestCertificate cert = TestCertificate::Make(_root / "tls", "smtp");
    SmtpServer server(cert, "feedback@wobblo.test", kPassword);
    ASSERT_TRUE(server.Start()) << server.Log();
    UseAccount(server.Port(), cert.certificate.string());

    // Creating the mail system is enough to start sending what waits; no form is filled in and no
    // send is asked for.
    MonoMailSystem::Instance();
    ASSERT_TRUE(RunUntil([&] { return MailLines() > 0; }));
    engine.RunFrames(2);
    ASSERT_EQ(server.Messages().size(), 1u) << server.Log();
    EXPECT_NE(server.Messages()[0].content.find("Subject: Wobblo Customer Feedback"), std::string::npos);
    // The letter's file goes away once it is sent, which is what keeps it from being sent again at
    // the next start.
    EXPECT_FALSE(fs::exists(earlier->file));
    EXPECT_EQ(ToastText(), "Your earlier message was sent.");
    EXPECT_EQ(CountLog("The feedback report written " + earlier->written + " went out now"), 1);
    EXPECT_EQ(CountLog("The outbox file 0-stray.json is not a feedback report; it is left alone"), 1);

    // Another sender in the same run finds nothing more to send.
    MonoMailSystem::Instance().SendWaiting();
    // Gives a mistaken second send time to reach the server before the messages are counted.
    engine.RunForSeconds(1);
    EXPECT_EQ(server.Messages().size(), 1u);
    EXPECT_TRUE(fs::exists(FeedbackOutbox::Folder() / "0-stray.json"));
}

TEST_F(FeedbackMailTest, AServerThatIsDownOrSilentEndsTheSendWithALogLine) {
    // A port nobody listens on, and a listener that accepts and never answers.
    const int closed = testsupport::FreeLoopbackPort();
    int silent = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(silent, 4), 0);
    ::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    // Each port comes with a word its log line must contain, so the two kinds of failure stay
    // distinguishable.
    const std::pair<int, const char*> cases[] = {{closed, "connect"}, {ntohs(address.sin_port), "Timeout"}};
    for (const auto& [port, reason] : cases) {
        logLines.clear();
        UseAccount(port, "");
        // Counts calls of the completion callback, which must come exactly once even though the
        // send fails.
        int finished = 0;
        MonoMailSystem::Instance().SendMail("s", "m", {"support@wobblo.test"}, [&finished] { ++finished; });
        ASSERT_TRUE(RunUntil([&] { return finished > 0; })) << port;
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(MailLines(), 1);
        EXPECT_EQ(CountLog("feedback@wobblo.test -- sent"), 0);
        bool said = false;
        // The reason has to stand in the line that ends the send; the same word elsewhere in the
        // log does not count.
        for (const auto& line : logLines) said |= line.starts_with("feedback@wobblo.test -- ") && line.find(reason) != std::string::npos;
        EXPECT_TRUE(said) << reason;
    }
    ::close(silent);
}

TEST_F(FeedbackMailTest, AnalyticsGetTheRatingAndTheOptionsChosenButNothingTypedAndNoDeviceId) {
    FeedbackSystem& form = *FeedbackSystem::Instance();
    form.Initialize();
    engine.RunFrames(2);
    form.Rating->RatingStars[3]->SetIsOn(true);
    engine.RunFrames(8);
    form.OnPressNext();
    // The last option is the one with a field for the parent's own answer, so its text is typed
    // and private, unlike that of the first option.
    std::vector<engine::Ref<Option>>& options = form.FeedbackPanel->Options;
    ASSERT_GE(options.size(), 2u);
    const std::string firstOption = options[0]->OptionField->GetText();
    options[0]->SelectToggle->SetIsOn(true);
    options.back()->SelectToggle->SetIsOn(true);
    // Contains a name and an address, neither of which may appear in the analytics; the report
    // there has "(own answer)" in its place.
    options.back()->OptionField->SetText("ask grandpa at opa@example.net");
    for (int page = 1; page < form.TotalPages() - 1; ++page) form.OnPressNext();
    form.EmailID->SetText("mum@example.org");
    form.Message->SetText("our secret words");
    form.OnPressFinish();
    // Lets the events reach their files before these are read.
    engine.RunForSeconds(0.5);

    const std::string deviceId = DeviceDetails::OfThisDevice().UniqueId;
    for (const fs::path& file : {AnalyticsManager::EngineEventsFile(), AnalyticsManager::AppEventsFile()}) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Without this check an empty or missing file would pass all the searches for secrets
        // below.
        ASSERT_NE(text.find("Feedback"), std::string::npos);
        // Fragments are searched as well as whole values, so a shortened or split piece of typed
        // text is also noticed.
        for (const std::string& secret : {std::string("mum@example.org"), std::string("secret"), std::string("grandpa"),
                                          std::string("opa@"), deviceId})
            EXPECT_EQ(text.find(secret), std::string::npos) << secret;
    }
    const auto events = engine::AnalyticsClient::ReadEvents(AnalyticsManager::EngineEventsFile());
    // The space before each line break belongs to the report's format and has to match exactly.
    const std::string firstAnswered = "Rating : 4\n" + form.AnsweredQuestions()[0].Question + "\n  - " + firstOption +
                                      " \n  - (own answer) \n";
    // Keeps the value of the last Feedback event. It stays empty if there was none, and the
    // comparison below then fails.
    std::string sent;
    for (const auto& event : events)
        if (event["event"] == "Feedback") sent = event["params"]["FeedbackSubmitted"]["value"];
    EXPECT_TRUE(sent.starts_with(firstAnswered)) << sent;
    EXPECT_EQ(sent, FeedbackSystem::ReportForAnalytics(4, form.AnsweredQuestions()));
}

TEST_F(FeedbackMailTest, WithoutAnAccountTheReportStaysInTheLogWithoutWhoWroteItAndTheThanksSaySo) {
    // No account is set up here, so finishing the form has nowhere to send the report.
    FeedbackSystem& form = FillForm("mum@example.org", "no account here");
    form.OnPressFinish();
    EXPECT_NE(UIPopupBox::Instance()->Description->GetText().find("not sent"), std::string::npos);
    engine.RunForSeconds(0.5);
    EXPECT_EQ(CountLog("Mail is not set up: the feedback stays on this device"), 1);
    // Derives the expected log text from the full report by the same function that hides the
    // address and the device id; the searches below then check that both were really hidden and
    // the message kept.
    const std::string logged =
        FeedbackSystem::ReportForLog(form.CurrentFeedback, "mum@example.org", DeviceDetails::OfThisDevice().UniqueId);
    // Escaping turns the line breaks of the report into visible characters, so that typed text
    // cannot pass for a log line of its own.
    EXPECT_EQ(CountLog(engine::Log::Escape(logged)), 1) << "the report itself is in the log, as one line";
    EXPECT_NE(logged.find("\nMessage:\nno account here\n"), std::string::npos);
    EXPECT_NE(logged.find("\nEmail ID: (hidden)\n"), std::string::npos);
    EXPECT_NE(logged.find("\nDevice UID: (hidden)\n"), std::string::npos);
    EXPECT_FALSE(LogHoldsWhoWrote("mum@example.org"));
}

}  // namespace
}  // namespace wobblo
