#include "app/parent/FeedbackSystem.hpp"

#include <gtest/gtest.h>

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
    GameData::FeedbackQuestion q{"Q", {"A0", "A1", "A2"}, {0, 2}};
    const std::string report = FeedbackSystem::ComposeReport("", 4, {q}, "", "M", {"Model", "Handheld", "UID", "OS"});
    std::vector<std::string> lines;
    std::stringstream text(report);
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

class FeedbackFormTest : public testsupport::AppUiTest {
protected:
    FeedbackSystem& Open() {
        FeedbackSystem& form = *FeedbackSystem::Instance();
        form.Initialize();
        engine.RunFrames(2);
        return form;
    }
    static bool Visible(engine::Ref<engine::Button>& button) { return button->GetSceneObject().IsActiveSelf(); }
    static Option& Row(FeedbackSystem& form, int i) { return *form.FeedbackPanel->Options[i]; }
};

TEST_F(FeedbackFormTest, ThreeQuestionsMakeFivePagesAndSendIsOnlyOnTheLast) {
    FeedbackSystem& form = Open();
    ASSERT_EQ(form.FeedbackData.Questions.size(), 3u);
    EXPECT_EQ(form.TotalPages(), 5);
    for (int page = 1; page <= 5; ++page) {
        EXPECT_EQ(form.CurrentPage(), page);
        EXPECT_EQ(Visible(form.FinishButton), page == 5) << page;
        EXPECT_EQ(Visible(form.NextButton), page != 5) << page;
        if (page > 1 && page < 5) {
            EXPECT_EQ(form.FeedbackPanel->QuestionText->GetText(), form.FeedbackData.Questions[page - 2].Question);
        }
        form.OnPressNext();
    }
    EXPECT_EQ(form.CurrentPage(), 5) << "Next on the last page goes nowhere";
}

TEST_F(FeedbackFormTest, AnsweringAgainReplacesAndAPageNeverPassedIsNotReported) {
    FeedbackSystem& form = Open();
    form.OnPressNext();
    Row(form, 0).SelectToggle->SetIsOn(true);
    form.OnPressNext();
    form.OnPressPrevious();
    EXPECT_TRUE(Row(form, 0).SelectToggle->IsOn()) << "the page shows its earlier answer";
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
    Option& custom = Row(form, 3);
    EXPECT_FALSE(custom.OptionField->readOnly);
    EXPECT_TRUE(Row(form, 0).OptionField->readOnly);
    custom.OptionField->SetText("Dinosaurs");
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
    EXPECT_EQ(rating.Rate, 3);
    EXPECT_TRUE(rating.IsRating());
    rating.RatingStars[4]->SetIsOn(true);
    EXPECT_EQ(rating.Rate, 3) << "ignored while redrawing";
    engine.RunFrames(8);
    EXPECT_FALSE(rating.IsRating());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rating.RatingStars[i]->IsOn(), i < 3) << i;
    form.OnPressNext();
    EXPECT_EQ(form.FeedbackData.Rating, 3);
}

}  // namespace
}  // namespace wobblo
