/*
 * Runs a paged form and turns its answers into one text report. Instance finds or creates the
 * shared overlay, and Initialize must follow, because it counts the pages that Next may move
 * through. Next and Previous change the page number and let Navigation show the matching panel,
 * while SetAnswers collects the answers that Finish reads. Finish adds the new report to the
 * previous text, hands it to the mail system and derives reduced versions for the log and for
 * analytics.
 */
#include "app/parent/FeedbackSystem.hpp"

#include <cstring>
#include <optional>
#include <string_view>

#include "app/localization/LocalizedText.hpp"
#include "app/parent/FeedbackOutbox.hpp"
#include "app/parent/FeedbackPanel.hpp"
#include "app/parent/MonoMailSystem.hpp"
#include "app/parent/Rating.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/services/AnalyticsManager.hpp"
#include "app/ui/BackPressController.hpp"
#include "app/ui/OverlayInstance.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Device.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/InputField.hpp"

namespace wobblo {

namespace {

// There is no default label, so a compiler can warn when the enum gains a member; Unknown and
// values outside the enum reach the last return.
const char* DeviceTypeName(engine::DeviceType type) {
    switch (type) {
        case engine::DeviceType::Handheld: return "Handheld";
        case engine::DeviceType::Console: return "Console";
        case engine::DeviceType::Desktop: return "Desktop";
        case engine::DeviceType::Unknown: break;
    }
    return "Unknown";
}

void Show(engine::Ref<UIPanel>& panel, bool on) {
    if (!panel) return;
    on ? panel->ActivatePanel() : panel->DeactivatePanel();
}

void Show(engine::Ref<engine::Button>& button, bool on) {
    if (button) button->GetSceneObject().SetActive(on);
}

constexpr const char* kSeparator = "<**********************>";

}  // namespace

DeviceDetails DeviceDetails::OfThisDevice() {
    return {engine::Device::Model(), DeviceTypeName(engine::Device::Type()), engine::Device::UniqueIdentifier(),
            engine::Device::OperatingSystem()};
}

// Null when no overlay could be found or created, so callers must check the result; the spawned
// flag is set for a real form only.
FeedbackSystem* FeedbackSystem::Instance() {
    FeedbackSystem* form = FindOrCreateOverlay(Shared()._instance, Container(), "Feedback/Feedback");
    if (form != nullptr) Shared().isSpawnedAlready = true;
    return form;
}

engine::SceneObject& FeedbackSystem::Container() { return FindOrCreateHolder(Shared()._container, "FeedbackContainer"); }

void FeedbackSystem::OnCreate() {
    SetUpOverlay(*this, Shared(), CriticalLayerSortingOrder);
    UIPanel::OnCreate();
    BackPressController::AddOverlay(this);
}

// Clears each button before wiring it, because this can run again on a later enabling: with two
// stacked listeners one tap on Next would move two pages.
void FeedbackSystem::OnEnable() {
    engine::Ref<FeedbackSystem> self(this);
    auto bind = [self](engine::Ref<engine::Button>& button, void (FeedbackSystem::*press)()) {
        if (!button) return;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([self, press] {
            if (self) (self.Get()->*press)();
        });
    };
    bind(NextButton, &FeedbackSystem::OnPressNext);
    bind(PreviousButton, &FeedbackSystem::OnPressPrevious);
    bind(FinishButton, &FeedbackSystem::OnPressFinish);
}

// Page 0 is the rating, the last page the suggestion, and the questions lie between. Three
// questions give 5 pages, 0 to 4, with the suggestion on page 4. Fill in the questions before this
// call, as they are counted here.
void FeedbackSystem::Initialize() {
    _currentFeedbackScreen = 0;
    _totalFeedbackScreen = static_cast<int>(FeedbackData.Questions.size()) + 2;
    Navigation(0);
    ActivatePanel();
}

// Sets the panels and buttons from the page number alone. The submit flag drops first and returns
// only when a question was loaded, which tells OnPressNext whether the page being left has
// something to submit.
void FeedbackSystem::Navigation(int pageIndex) {
    _canSubmitForm = false;
    const int last = _totalFeedbackScreen - 1;
    const bool rating = pageIndex == 0;
    const bool suggestion = pageIndex == last;
    Show(RatingPanel, rating);
    Show(SuggestionPanel, suggestion);
    // Show takes a non-const Ref<UIPanel>&, which a converted temporary cannot bind to, hence the
    // named local.
    if (FeedbackPanel) {
        engine::Ref<UIPanel> questions(FeedbackPanel.Get());
        Show(questions, !rating && !suggestion);
    }
    Show(NextButton, !suggestion);
    Show(PreviousButton, true);
    Show(FinishButton, suggestion);
    // Page 1 shows Questions[0], hence the minus one. The upper bound matters if the public
    // question list shrank after Initialize counted it.
    if (!rating && !suggestion && FeedbackPanel && pageIndex - 1 < static_cast<int>(FeedbackData.Questions.size())) {
        FeedbackPanel->SetBasicData({{"question", FeedbackData.Questions[pageIndex - 1]}});
        _canSubmitForm = true;
    }
}

void FeedbackSystem::OnPressNext() {
    if (_currentFeedbackScreen >= _totalFeedbackScreen - 1) return;
    ++_currentFeedbackScreen;
    // The flag still describes the page being left. Submitting must come before Navigation, which
    // loads the next question into the same panel.
    if (_canSubmitForm && FeedbackPanel) {
        FeedbackPanel->OnSubmit();
        _canSubmitForm = false;
    }
    if (Rating) FeedbackData.Rating = Rating->Rate;
    Navigation(_currentFeedbackScreen);
}

void FeedbackSystem::OnPressPrevious() {
    if (_currentFeedbackScreen <= 0) return;
    --_currentFeedbackScreen;
    Navigation(_currentFeedbackScreen);
}

// Questions are matched by their text, so a repeated answer overwrites its entry in place and the
// report keeps the order of first answers.
void FeedbackSystem::SetAnswers(const GameData::FeedbackQuestion& answered) {
    auto same = [&answered](const GameData::FeedbackQuestion& q) { return q.Question == answered.Question; };
    if (auto found = std::find_if(_answeredQuestions.begin(), _answeredQuestions.end(), same);
        found != _answeredQuestions.end()) {
        *found = answered;
    } else {
        _answeredQuestions.push_back(answered);
    }
    // The form's own copy keeps the ticks and the typed answer for the next visit of the page.
    for (GameData::FeedbackQuestion& question : FeedbackData.Questions) {
        if (same(question)) question = answered;
    }
}

void FeedbackSystem::OnPressFinish() {
    DeactivatePanel();
    // Tells that mail is configured, not that the report arrived: the send ends later, and a kept
    // letter that fails is told by a toast.
    const bool willSend = MonoMailSystem::IsConfigured();
    OnFeedbackFinish();
    UIPopupBox* dialog = UIPopupBox::Instance();
    if (dialog == nullptr) return;
    std::string thanks = LocalizedText::GetLocalizedText("OnFinishFeedback").value_or("Thanks for your feedback!");
    // A parent should know when nothing left the device.
    if (!willSend) {
        thanks += "\n" + LocalizedText::GetLocalizedText("OnFeedbackNotSent")
                             .value_or("Mail is not set up on this device, so it was not sent.");
    }
    dialog->SetDataOk(thanks, nullptr, EDialogBoxSizes::Small_Landscape, true);
}

// Appends to `lead`, so feeding the last result back in makes the text grow by one report each
// time. ReportForLog looks for the exact line starts "Email ID: " and "Device UID: ", so they must
// change in both places together.
std::string FeedbackSystem::ComposeReport(const std::string& lead, int rating,
                                          const std::vector<GameData::FeedbackQuestion>& answered,
                                          const std::string& email, const std::string& message,
                                          const DeviceDetails& device) {
    std::string text = lead;
    text += "\nRating : " + std::to_string(rating) + "\n";
    text += std::string(kSeparator) + "\n";
    text += "Questions-\n\n";
    for (const GameData::FeedbackQuestion& question : answered) text += question.GetFormattedResponse() + "\n";
    text += std::string(kSeparator) + "\n";
    text += "Suggestion/Message-\n\n";
    text += "Email ID: " + (email.empty() ? std::string("not shared") : email) + "\n";
    text += "Message:\n" + message + "\n";
    text += std::string(kSeparator) + "\n";
    std::string block = "Device Details-\n\n";
    block += "Device Model: " + device.Model + "\n";
    block += "Device Type: " + device.Type + "\n";
    block += "Device UID: " + device.UniqueId + "\n";
    block += "Device OS: " + device.OperatingSystem + "\n";
    text += block + "\n";
    return text;
}

std::string FeedbackSystem::ReportForLog(const std::string& report, const std::string& email,
                                        const std::string& deviceId) {
    std::string text = report;
    auto hideAll = [&text](const std::string& secret) {
        // The search resumes behind the marker just written, so a value that also occurs inside
        // the marker cannot match there again without end.
        for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + std::strlen(HiddenInLog)))
            text.replace(at, secret.size(), HiddenInLog);
    };
    // A short entry without an at sign is not an address, and hiding it everywhere would only
    // garble the text.
    if (email.find('@') != std::string::npos) hideAll(email);
    // An empty string would match at every position and the loop would never finish.
    if (!deviceId.empty()) hideAll(deviceId);
    // Earlier reports may carry other addresses and identifiers: their lines go whole.
    std::string kept;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string_view line(text.data() + at, end - at);
        // The newline makes the exception cover the whole line: "not shared" stays, while "not
        // shared yet" is hidden.
        if (line.starts_with("Email ID: ") && !line.starts_with("Email ID: not shared\n")) {
            kept += std::string("Email ID: ") + HiddenInLog + "\n";
        } else if (line.starts_with("Device UID: ")) {
            kept += std::string("Device UID: ") + HiddenInLog + "\n";
        } else {
            kept += line;
        }
        at = end;
    }
    return kept;
}

std::string FeedbackSystem::ReportForAnalytics(int rating, const std::vector<GameData::FeedbackQuestion>& answered) {
    std::string text = "Rating : " + std::to_string(rating) + "\n";
    for (const GameData::FeedbackQuestion& question : answered) {
        GameData::FeedbackQuestion chosen = question;
        // The last option holds the parent's own text. It is swapped in a copy, so "A", "B", "my
        // words" becomes "A", "B", "(own answer)" here while the collected answers stay whole.
        if (!chosen.Options.empty()) chosen.Options.back() = TypedAnswer;
        text += chosen.GetFormattedResponse();
    }
    return text;
}

void FeedbackSystem::OnFeedbackFinish() {
    const int rating = Rating ? Rating->Rate : 0;
    const std::string email = EmailID ? EmailID->GetText() : "";
    const DeviceDetails device = DeviceDetails::OfThisDevice();
    CurrentFeedback = ComposeReport(CurrentFeedback, rating, _answeredQuestions, email,
                                    Message ? Message->GetText() : "", device);
    const std::string forLog = ReportForLog(CurrentFeedback, email, device.UniqueId);
    // A mail that went out or failed has its line from the sender; only a report that had nowhere
    // to go is kept in the log, and without who wrote it.
    auto logWhenNoMail = [forLog] {
        // The text is captured by value because this runs after the method has returned.
        if (!MonoMailSystem::IsConfigured()) engine::Log::Info(forLog);
    };
    const std::vector<std::string> to = {MonoMailSystem::SupportAddress()};
    std::optional<FeedbackOutbox::Letter> kept;
    // Keeping comes before sending, so a failed send still leaves a letter to try later.
    if (MonoMailSystem::IsConfigured()) kept = FeedbackOutbox::Keep(Subject, to, CurrentFeedback);
    // The second branch also serves when mail is not set up: nothing is sent then, but the logging
    // callback still runs.
    if (kept) MonoMailSystem::Instance().SendKept(*kept, logWhenNoMail);
    else MonoMailSystem::Instance().SendMail(Subject, CurrentFeedback, to, logWhenNoMail);
    LocalDataManager::SaveData().FeedbackData.RatingDone = true;
    LocalDataManager::Save();
    AnalyticsManager::Instance().LogFeedback(ReportForAnalytics(rating, _answeredQuestions));
}

}  // namespace wobblo
