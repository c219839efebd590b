#pragma once

#include <string>
#include <vector>

#include "app/parent/FeedbackData.hpp"
#include "app/ui/OverlayRegistry.hpp"
#include "app/ui/UIPanel.hpp"

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace wobblo {

class FeedbackPanel;
class Rating;

// The device lines at the end of a report.
struct DeviceDetails {
    std::string Model;
    std::string Type;
    std::string UniqueId;
    std::string OperatingSystem;

    static DeviceDetails OfThisDevice();
};

// The feedback form: a star rating, one page per question, then an e-mail address and a message.
// Finishing it sends a plain-text report to the support address, logs it to analytics, records
// that feedback was given and thanks the parent.
class FeedbackSystem : public UIPanel {
public:
    static FeedbackSystem* Instance();
    static engine::SceneObject& Container();
    static void SetContainer(engine::SceneObject* holder) { Shared()._container = holder; }

    int CriticalLayerSortingOrder = 1000;
    GameData::FeedbackData FeedbackData;
    std::string CurrentFeedback;
    engine::Ref<wobblo::Rating> Rating;
    engine::Ref<engine::InputField> EmailID;
    engine::Ref<engine::InputField> Message;
    engine::Ref<UIPanel> RatingPanel;
    engine::Ref<UIPanel> SuggestionPanel;
    engine::Ref<wobblo::FeedbackPanel> FeedbackPanel;
    engine::Ref<engine::Button> NextButton;
    engine::Ref<engine::Button> PreviousButton;
    engine::Ref<engine::Button> FinishButton;

    static constexpr const char* Subject = "Wobblo Customer Feedback";

    void Initialize();
    int CurrentPage() const { return _currentFeedbackScreen + 1; }
    int TotalPages() const { return _totalFeedbackScreen > 1 ? _totalFeedbackScreen : 1; }
    void OnPressNext();
    void OnPressPrevious();
    void OnPressFinish();
    void SetAnswers(const GameData::FeedbackQuestion& answered);
    void OnFeedbackFinish();
    // The form is not on a view stack: back closes it.
    void PressBack() override { DeactivatePanel(); }
    const std::vector<GameData::FeedbackQuestion>& AnsweredQuestions() const { return _answeredQuestions; }

    // The report's text: `lead` (the last report, or the template's lead), the rating, the
    // answers, the e-mail address ("not shared" when empty), the message and the device.
    static std::string ComposeReport(const std::string& lead, int rating,
                                     const std::vector<GameData::FeedbackQuestion>& answered, const std::string& email,
                                     const std::string& message, const DeviceDetails& device);
    // The report as the log may keep it: the parent's e-mail address and the device identifier
    // hidden wherever they stand, also in the earlier reports the text starts with.
    static std::string ReportForLog(const std::string& report, const std::string& email, const std::string& deviceId);
    static constexpr const char* HiddenInLog = "(hidden)";
    // What analytics may know of a report: the rating and the options chosen, nothing typed. A
    // ticked free-text option counts as chosen, its text stays out.
    static std::string ReportForAnalytics(int rating, const std::vector<GameData::FeedbackQuestion>& answered);
    static constexpr const char* TypedAnswer = "(own answer)";

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void Navigation(int pageIndex);

    std::vector<GameData::FeedbackQuestion> _answeredQuestions;
    bool _canSubmitForm = false;
    int _currentFeedbackScreen = 0;
    int _totalFeedbackScreen = 0;

    static OverlayRegistry<FeedbackSystem>& Shared() { return OverlayRegistry<FeedbackSystem>::Get(); }
};

}  // namespace wobblo
