/*
 * Covers the feedback form in two halves: the text of the report, and the paging and input that
 * collect its contents. The report tests call ComposeReport and ReportForLog directly and compare
 * line by line, so line order and count matter. The form tests open the shipped form through Open
 * and move with Next and Previous, since it is passing a page with Next that stores its answer.
 * The frames run in between are needed because the form and the stars settle over several frames.
 */
#include "app/parent/FeedbackSystem.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/parent/FeedbackPanel.hpp"
#include "app/parent/Option.hpp"
#include "app/parent/Rating.hpp"
#include "app/ui/UiTestSupport.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/InputField.hpp"
#include "engine/ui/Toggle.hpp"

namespace wobblo {
namespace {

TEST(FeedbackReportTest, TheReportHasItsLinesInTheirOrder) {
    // The last list holds indices into the options, so {0, 2} reports A0 and A2 and leaves out A1.
    GameData::FeedbackQuestion q{"Q", {"A0", "A1", "A2"}, {0, 2}};
    const std::string report = FeedbackSystem::ComposeReport("", 4, {q}, "", "M", {"Model", "Handheld", "UID", "OS"});
    std::vector<std::string> lines;
    std::stringstream text(report);
    // getline yields no extra piece after the final line break. The last empty entry in the
    // expected list therefore stands for a real blank line, which is the second break after "OS".
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    const std::vector<std::string> expected = {"",
                                               "Rating : 4",
                                               "<**********************>",
                                               "Questions-",
                                               "",
                                               "Q",
                                               "  - A0 ",
                                               "  - A2 ",
                                               "",
                                               "<**********************>",
                                               "Suggestion/Message-",
                                               "",
                                               "Email ID: not shared",
                                               "Message:",
                                               "M",
                                               "<**********************>",
                                               "Device Details-",
                                               "",
                                               "Device Model: Model",
                                               "Device Type: Handheld",
                                               "Device UID: UID",
                                               "Device OS: OS",
                                               ""};
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(report.ends_with("OS\n\n"));
}

TEST(FeedbackReportTest, TheLogCopyHidesEveryAddressAndDeviceIdAlsoOfEarlierReportsAndKeepsTheRest) {
    // The id differs from the one in the earlier report. ReportForLog is given only the current
    // id, so the older one can be hidden only by recognising its line.
    const DeviceDetails device{"Model", "Handheld", "4f2a9c", "OS"};
    // The second report of a run starts with the first one.
    const std::string earlier =
        FeedbackSystem::ComposeReport("", 2, {}, "old@x.org", "first", {"Model", "Handheld", "77aa01", "OS"});
    struct Case {
        const char* email;
        const char* message;
        const char* emailLine;
        const char* messageLogged;
    };
    // A full address is hidden in the message as well as on its own line. The short text "mia" is
    // hidden on its line but must not cut a hole into "familia". An empty e-mail keeps "not
    // shared" and must not match everywhere.
    for (const Case& c : {Case{"mia@example.org", "write to mia@example.org", "Email ID: (hidden)", "write to (hidden)"},
                          Case{"mia", "familia", "Email ID: (hidden)", "familia"},
                          Case{"", "no address", "Email ID: not shared", "no address"}}) {
        SCOPED_TRACE(c.email);
        const std::string report = FeedbackSystem::ComposeReport(earlier, 5, {}, c.email, c.message, device);
        const std::string logged = FeedbackSystem::ReportForLog(report, c.email, device.UniqueId);
        std::vector<std::string> lines;
        std::stringstream text(logged);
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        // The report ends in a line break, so its breaks and the lines read back are equal in
        // number as long as hiding never joins or drops a line.
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), static_cast<long>(lines.size())) << "no line is lost";
        const auto has = [&lines](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
        EXPECT_EQ(has("Device UID: (hidden)"), 2);
        // Without questions the earlier report has its empty line at 0, the rating at 1, the
        // questions heading at 3, the message heading at 6 and the e-mail at 8.
        EXPECT_EQ(lines[8], "Email ID: (hidden)") << "the earlier report's address";
        // The earlier report always adds one hidden e-mail line. A second comes from the current
        // report if an address was given; otherwise "not shared" appears once.
        EXPECT_EQ(has(c.emailLine), std::string(c.emailLine) == "Email ID: (hidden)" ? 2 : 1);
        EXPECT_EQ(has(c.messageLogged), 1);
        EXPECT_EQ(has("Device Model: Model"), 2);
        for (const char* secret : {"old@x.org", "77aa01", "4f2a9c", "mia@"}) EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
    }
}

class FeedbackFormTest : public testsupport::AppUiTest {
protected:
    // Two frames after Initialize let the form build its first page before a test presses
    // anything.
    FeedbackSystem& Open() {
        FeedbackSystem& form = *FeedbackSystem::Instance();
        form.Initialize();
        engine.RunFrames(2);
        return form;
    }
    static bool Visible(engine::Ref<engine::Button>& button) { return button->GetSceneObject().IsActiveSelf(); }
    // The rows belong to the panel and are filled anew for the page on show, so Row(form, 0) means
    // another question after a page change.
    static Option& Row(FeedbackSystem& form, int i) { return *form.FeedbackPanel->Options[i]; }
};

// One page for the stars, one per question and one for the message: 1 + 3 + 1 = 5.
TEST_F(FeedbackFormTest, ThreeQuestionsMakeFivePagesAndSendIsOnlyOnTheLast) {
    FeedbackSystem& form = Open();
    ASSERT_EQ(form.FeedbackData.Questions.size(), 3u);
    EXPECT_EQ(form.TotalPages(), 5);
    for (int page = 1; page <= 5; ++page) {
        EXPECT_EQ(form.CurrentPage(), page);
        EXPECT_EQ(Visible(form.FinishButton), page == 5) << page;
        EXPECT_EQ(Visible(form.NextButton), page != 5) << page;
        if (page > 1 && page < 5) {
            // Questions start on page 2, so page 2 shows index 0 and page 4 shows index 2.
            EXPECT_EQ(form.FeedbackPanel->QuestionText->GetText(), form.FeedbackData.Questions[page - 2].Question);
        }
        form.OnPressNext();
    }
    EXPECT_EQ(form.CurrentPage(), 5) << "Next on the last page goes nowhere";
}

// Next stores the answers of the page it leaves, and storing the same question again replaces the
// entry instead of adding one. Page 3 is left only with Previous, so it adds nothing and the size
// stays 1.
TEST_F(FeedbackFormTest, AnsweringAgainReplacesAndAPageNeverPassedIsNotReported) {
    FeedbackSystem& form = Open();
    form.OnPressNext();
    Row(form, 0).SelectToggle->SetIsOn(true);
    form.OnPressNext();
    form.OnPressPrevious();
    EXPECT_TRUE(Row(form, 0).SelectToggle->IsOn()) << "the page shows its earlier answer";
    // Swaps the answer from option 0 to option 1, so the stored list must end as {1} and not as
    // {0, 1}.
    Row(form, 0).SelectToggle->SetIsOn(false);
    Row(form, 1).SelectToggle->SetIsOn(true);
    form.OnPressNext();
    form.OnPressPrevious();
    form.OnPressPrevious();
    ASSERT_EQ(form.AnsweredQuestions().size(), 1u);
    EXPECT_EQ(form.AnsweredQuestions()[0].SelectedAnswers, std::vector<int>{1});
}

TEST_F(FeedbackFormTest, TheTypedAnswerReplacesTheLastOptionForTheRestOfTheRunTickedOrNot) {
    FeedbackSystem& form = Open();
    form.OnPressNext();
    // Row 3 is the last option and the one row whose text can be edited, while row 0 is read-only.
    Option& custom = Row(form, 3);
    EXPECT_FALSE(custom.OptionField->readOnly);
    EXPECT_TRUE(Row(form, 0).OptionField->readOnly);
    custom.OptionField->SetText("Dinosaurs");
    // The row was never ticked, yet Next writes its text into the question's options, so the text
    // is still there on the way back.
    form.OnPressNext();
    EXPECT_EQ(form.FeedbackData.Questions[0].Options.back(), "Dinosaurs");
    form.OnPressPrevious();
    EXPECT_EQ(Row(form, 3).OptionField->GetText(), "Dinosaurs");
}

TEST_F(FeedbackFormTest, StarsLightOnePerFrameAndTapsWhileRedrawingAreIgnored) {
    FeedbackSystem& form = Open();
    Rating& rating = *form.Rating;
    EXPECT_EQ(rating.Rate, 0) << "untouched stars report 0";
    rating.RatingStars[2]->SetIsOn(true);
    // The rate is set at once, while the stars themselves are redrawn over the following frames.
    EXPECT_EQ(rating.Rate, 3);
    EXPECT_TRUE(rating.IsRating());
    rating.RatingStars[4]->SetIsOn(true);
    EXPECT_EQ(rating.Rate, 3) << "ignored while redrawing";
    engine.RunFrames(8);
    EXPECT_FALSE(rating.IsRating());
    // With a rate of 3, stars 0 to 2 are on and 3 to 4 are off. Star 4, tapped during the redraw,
    // must be off again as well.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rating.RatingStars[i]->IsOn(), i < 3) << i;
    // Leaving the first page copies the rate into the form's data.
    form.OnPressNext();
    EXPECT_EQ(form.FeedbackData.Rating, 3);
}

}  // namespace
}  // namespace wobblo
