/*
 * Drives the parental gate through its number question and its hold-the-button timer, checking
 * when the caller's action runs, when cancelling is reported and when the gate hides. Both
 * fixtures open the gate with callbacks that count into members, let the interface settle, and
 * then act through the gate's own buttons and triggers. Time passes as the tests run engine
 * frames, so a delay is pinned down by looking shortly before it ends and again shortly after.
 */
#include "app/parent/ParentalLockSystem.hpp"

#include <gtest/gtest.h>

#include <set>

#include "app/audio/VoicePrompts.hpp"
#include "app/core/Constant.hpp"
#include "app/parent/ParentTestSupport.hpp"
#include "app/services/MyFCM.hpp"
#include "app/Registration.hpp"
#include "app/ui/BackPressController.hpp"
#include "app/ui/HardwareInputManager.hpp"
#include "app/ui/UIPopupBox.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Template.hpp"
#include "engine/platform/Application.hpp"
#include "engine/ui/EventTrigger.hpp"
#include "engine/ui/PointerEventData.hpp"
#include "engine/ui/Slider.hpp"

namespace wobblo {
namespace {

using testsupport::AnswerOnScreen;
using testsupport::TypeOnKeypad;

class NumberLockTest : public testsupport::GateTest {
protected:
    // The callbacks hold this fixture's address, so the gate must not run them after the test has
    // ended.
    ParentalLockSystem& Open() {
        ParentalLockSystem& gate = Gate();
        gate.TriggerLock([this] { ++passed; }, [this] { ++cancelled; }, LockTypes::Number);
        Settle();
        return gate;
    }

    // gtest builds a new fixture for each test, so both counts start at zero; a test that opens
    // the gate several times resets them itself.
    int passed = 0;
    int cancelled = 0;
};

// Opens the gate 40 times because each question is drawn at random; the fixed seed makes every run
// see the same questions.
TEST_F(NumberLockTest, TheQuestionOnScreenIsThreeDistinctNumberWordsWithoutZero) {
    ParentalLockSystem& gate = Gate();
    for (int opening = 0; opening < 40; ++opening) {
        gate.TriggerLock(nullptr, nullptr, LockTypes::Number);
        const std::string answer = AnswerOnScreen(gate);
        ASSERT_EQ(answer.size(), 3u) << gate.NumberDisplay->GetText();
        EXPECT_EQ(answer, gate.ExpectedAnswer());
        EXPECT_EQ(std::set<char>(answer.begin(), answer.end()).size(), 3u) << answer;
        // AnswerOnScreen writes '?' for a word it does not know, such as "Zero", and that fails
        // here too.
        EXPECT_EQ(answer.find_first_not_of("123456789"), std::string::npos) << answer;
    }
    EXPECT_EQ(gate.GetCanvas()->sortingOrder, 1000);
    EXPECT_EQ(gate.GetSceneObject().GetParent()->GetName(), "ParentalContainer");
}

// Looks 1.1 s and 1.3 s after the last digit, so the action has to fall between the two.
TEST_F(NumberLockTest, TheRightDigitsRunTheActionOneAndAFifthSecondsLaterAndHideTheGate) {
    ParentalLockSystem& gate = Open();
    EXPECT_TRUE(Shown(&gate));
    TypeOnKeypad(gate, AnswerOnScreen(gate));
    // Input closes as soon as the third digit is taken, well before the action runs.
    EXPECT_FALSE(gate.AllowsInput());
    engine.RunForSeconds(1.1);
    EXPECT_EQ(passed, 0);
    EXPECT_EQ(gate.NumberDisplay->GetText(), "Success");
    EXPECT_EQ(gate.NumberDisplay->color, ParentalLockSystem::SuccessColor);
    engine.RunForSeconds(0.2);
    EXPECT_EQ(passed, 1);
    Settle();
    EXPECT_TRUE(Hidden(&gate));
    EXPECT_EQ(cancelled, 0);
}

// With "417" on screen this types 4, then 7 and 1. All the digits are right but the order is
// "471", which cannot equal the answer because the three digits differ.
TEST_F(NumberLockTest, AWrongOrderDrawsANewQuestionAndFreesEveryKey) {
    ParentalLockSystem& gate = Open();
    const std::string answer = AnswerOnScreen(gate);
    TypeOnKeypad(gate, answer.substr(0, 1));
    // The keys are stored from 1 to 9, so '4' - '1' gives index 3, the key labelled 4.
    EXPECT_FALSE(gate.DigitButtons[answer[0] - '1']->IsInteractable()) << "a key counts once per question";
    TypeOnKeypad(gate, {answer[2], answer[1]});
    EXPECT_TRUE(gate.AllowsInput());
    for (auto& key : gate.DigitButtons) EXPECT_TRUE(key->IsInteractable());
    EXPECT_EQ(AnswerOnScreen(gate), gate.ExpectedAnswer());
    // Two seconds is longer than the success delay, so an action wrongly started by the third
    // digit would show up.
    engine.RunForSeconds(2);
    EXPECT_EQ(passed, 0);
    EXPECT_TRUE(Shown(&gate));
}

TEST_F(NumberLockTest, PressesAfterTheAnswerWasTakenChangeNothing) {
    ParentalLockSystem& gate = Open();
    TypeOnKeypad(gate, AnswerOnScreen(gate));
    // Calls the gate directly, since TypeOnKeypad skips keys that are not interactable. Nine
    // presses would make three more full answers if they were counted.
    for (int digit = 1; digit <= 9; ++digit) gate.PressNumber(digit);
    engine.RunForSeconds(3);
    EXPECT_EQ(passed, 1);
}

// The words read out, in order, over `seconds`: each clip the gate's voice starts.
std::vector<std::string> Listen(engine::Engine& engine, double seconds) {
    // Runs frames of a sixtieth of a second, about 360 of them for 6 seconds, and notes a clip
    // when it differs from the last one noted. The same clip played twice running would count
    // once, which does not matter while a question's digits are distinct.
    std::vector<std::string> heard;
    // Holding the last clip keeps it alive, so a new clip cannot reuse its address and be taken
    // for the old one.
    std::shared_ptr<engine::AudioClip> last;
    for (double t = 0; t < seconds; t += 1.0 / 60) {
        engine.RunFrame();
        engine::AudioSource* voice = VoicePrompts::Source();
        if (voice != nullptr && voice->GetClip() && voice->GetClip() != last && voice->IsPlaying()) {
            last = voice->GetClip();
            heard.push_back(last->Name());
        }
    }
    return heard;
}

TEST_F(NumberLockTest, TheGateReadsItsNumberWordsOutAndStopsWhenLeft) {
    // 22050 samples at 44100 a second make a mono clip of half a second, so three words fit well
    // inside the 6 seconds listened. The clip is named after its tag, which is what Listen
    // reports.
    VoicePrompts::BuiltIn = [](const std::string& tag) {
        return engine::AudioClip::FromSamples(std::vector<std::int16_t>(22050, 3000), 44100, 1, tag);
    };
    ParentalLockSystem& gate = Gate();
    gate.TriggerLock(nullptr, nullptr, LockTypes::Number);
    std::vector<std::string> asked;
    for (const auto& [digit, word] : gate.Prompt()) asked.push_back("Number" + std::to_string(digit));
    EXPECT_EQ(Listen(engine, 6), asked);

    // A wrong answer asks a new question, and it is read out too.
    TypeOnKeypad(gate, gate.ExpectedAnswer() == "123" ? "132" : "123");
    // The prompt is read afresh because the wrong answer has replaced the question.
    std::vector<std::string> again;
    for (const auto& [digit, word] : gate.Prompt()) again.push_back("Number" + std::to_string(digit));
    EXPECT_EQ(Listen(engine, 6), again);

    gate.TriggerLock(nullptr, nullptr, LockTypes::Number);
    engine.RunFrame();
    gate.PressBack();
    // One word may already have begun when the gate is left; a second would mean the reading went
    // on.
    EXPECT_LE(Listen(engine, 3).size(), 1u) << "leaving the gate stops the reading";
    // The hook is static and would otherwise stay set for later tests.
    VoicePrompts::BuiltIn = nullptr;
}

TEST_F(NumberLockTest, BackAtAnyMomentHidesTheGateCancelsOnceAndNeverPasses) {
    // -1 leaves before any answer is typed. The other moments fall after a right answer but inside
    // the success delay, when the action is still pending.
    for (double afterAnswer : {-1.0, 0.0, 0.5, 1.0}) {
        passed = cancelled = 0;
        ParentalLockSystem& gate = Open();
        if (afterAnswer >= 0) {
            TypeOnKeypad(gate, AnswerOnScreen(gate));
            engine.RunForSeconds(afterAnswer);
        }
        gate.PressBack();
        engine.RunForSeconds(2);
        EXPECT_TRUE(Hidden(&gate)) << afterAnswer;
        EXPECT_EQ(cancelled, 1) << afterAnswer;
        EXPECT_EQ(passed, 0) << afterAnswer;
    }
}

TEST_F(NumberLockTest, TheBackKeyLeavesTheGateAndNotTheApp) {
    // Gives the back event another possible taker, so the check for the exit question means
    // something.
    engine::SceneObject::Create("Menu")->AddComponent<BackPressController>();
    ParentalLockSystem& gate = Open();
    HardwareInputManager::OnBack.Invoke();
    Settle();
    EXPECT_TRUE(Hidden(&gate));
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(UIPopupBox::Instance()->IsPanelActive) << "no exit question";
}

TEST_F(NumberLockTest, ASecondGateInTheSceneDeletesItself) {
    // Brings up the first gate, so that the one loaded next is the duplicate.
    Gate();
    engine::Resources::Load("ParentalLock/ParentalLock")->Instantiate(nullptr);
    engine.RunFrame();
    EXPECT_EQ(CountLog("Deleting duplicate"), 1);
    EXPECT_EQ(engine.FindObjectsByType<ParentalLockSystem>(true).size(), 1u);
}

TEST_F(NumberLockTest, LinksOutOfTheAppWaitForTheGate) {
    RegisterAll();
    std::vector<std::string> opened;
    engine::Application::SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // RegisterAll has to fill this hook; the test stops here rather than call an empty one.
    ASSERT_TRUE(MyFCM::PassParentalGate);
    MyFCM::PassParentalGate([] { engine::Application::OpenURL("https://example.org/promo"); });
    ParentalLockSystem& gate = Gate();
    Settle();
    EXPECT_TRUE(Shown(&gate));
    EXPECT_TRUE(opened.empty());
    TypeOnKeypad(gate, AnswerOnScreen(gate));
    engine.RunForSeconds(1.5);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/promo"});
    // The opener refers to the local list, so it is removed before that list is gone.
    engine::Application::SetUrlOpener(nullptr);
}

class TimerLockTest : public testsupport::GateTest {
protected:
    ParentalLockSystem& Open() {
        ParentalLockSystem& gate = Gate();
        gate.TriggerLock([this] { ++passed; }, nullptr, LockTypes::Timer);
        Settle();
        return gate;
    }
    // Sends the press through the button's event trigger, the way a pointer would, so the wiring
    // from trigger to gate is tested as well.
    void Press(ParentalLockSystem& gate, bool down) {
        engine::PointerEventData data;
        auto* trigger = gate.HoldingButton->GetSceneObject().GetComponent<engine::EventTrigger>();
        down ? trigger->OnPointerDown(data) : trigger->OnPointerUp(data);
    }
    int passed = 0;
};

TEST_F(TimerLockTest, AsksForThreeSeconds) {
    ParentalLockSystem& gate = Open();
    EXPECT_EQ(gate.RequiredText->GetText(), "Hold The button for 3 Secs");
}

// Two of three seconds leave the bar at 0.667. The next press runs 2.5 s: had it carried on from
// 2, the gate would have opened after one more second.
TEST_F(TimerLockTest, AnEarlyReleaseKeepsTheBarAndTheNextPressStartsFromZero) {
    ParentalLockSystem& gate = Open();
    Press(gate, true);
    engine.RunForSeconds(2);
    Press(gate, false);
    EXPECT_NEAR(gate.ProgresSlider->GetValue(), 2.0 / 3.0, 0.02);
    engine.RunForSeconds(1);
    EXPECT_NEAR(gate.ProgresSlider->GetValue(), 2.0 / 3.0, 0.02);
    Press(gate, true);
    engine.RunForSeconds(2.5);
    EXPECT_LT(gate.CurrentHoldTime(), 2.6f);
    EXPECT_EQ(passed, 0);
    // 2.5 + 0.6 is 3.1 s, just past the three asked for, so the hold ends by itself with the
    // button still down.
    engine.RunForSeconds(0.6);
    EXPECT_FALSE(gate.IsHolding());
    engine.RunForSeconds(1.3);
    EXPECT_EQ(passed, 1);
    EXPECT_EQ(gate.RequiredText->GetText(), "Success");
}

// The bar shows progress but must not decide it: a slider moved to full without a hold earns
// nothing.
TEST_F(TimerLockTest, DraggingTheBarFullDoesNotOpenTheGate) {
    ParentalLockSystem& gate = Open();
    gate.ProgresSlider->SetValue(1);
    engine.RunForSeconds(2);
    EXPECT_EQ(passed, 0);
    EXPECT_TRUE(Shown(&gate));
}

}  // namespace
}  // namespace wobblo
