/*
 * Shows a gate that a grown-up passes by entering digits given as words or by holding a button for
 * three seconds. TriggerLock clears what an earlier opening left pending, stores the new callbacks
 * and shows the chosen lock. Both locks end in OnSuccess, a delayed sequence that runs the
 * caller's action and closes the gate, while PressBack cancels that sequence. PassGate adds a
 * callback for the moment the gate is left, by either way or by a new opening.
 */
#include "app/parent/ParentalLockSystem.hpp"

#include <algorithm>
#include <charconv>
#include <optional>

#include "app/audio/AudioController.hpp"
#include "app/audio/VoicePrompts.hpp"
#include "app/core/ComponentExtensions.hpp"
#include "app/core/Constant.hpp"
#include "app/core/DelegatesExtensions.hpp"
#include "app/core/Utilities.hpp"
#include "app/localization/LocalizedText.hpp"
#include "app/ui/BackPressController.hpp"
#include "app/ui/OverlayInstance.hpp"
#include "app/ui/UIViewController.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/tween/Shortcuts.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventTrigger.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo {

namespace {

std::string ShortestDecimal(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

// Continues behind the inserted text, so a replacement that contains `what` is not replaced again.
// `what` must not be empty, as an empty pattern matches everywhere and the loop would not end.
void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

}  // namespace

ParentalLockSystem* ParentalLockSystem::Instance() {
    ParentalLockSystem* gate = FindOrCreateOverlay(Shared()._instance, Container(), "ParentalLock/ParentalLock");
    if (gate != nullptr) Shared().isSpawnedAlready = true;
    return gate;
}

engine::SceneObject& ParentalLockSystem::Container() {
    return FindOrCreateHolder(Shared()._container, "ParentalContainer");
}

// Shuffles the whole table and cuts it to `count`, so no entry is drawn twice. The number lock
// depends on this: a pressed button stays disabled until the next question, so a digit could not
// be entered a second time. A negative or too large count leaves the full table.
std::vector<std::pair<int, std::string>> ParentalLockSystem::DrawQuestion(std::mt19937& source, int count) {
    std::vector<std::pair<int, std::string>> digits(Constant::SingleDigits.begin(), Constant::SingleDigits.end());
    std::shuffle(digits.begin(), digits.end(), source);
    if (count >= 0 && static_cast<std::size_t>(count) < digits.size()) digits.resize(static_cast<std::size_t>(count));
    return digits;
}

// A "gate_seed" of 0 or more makes the questions repeatable; otherwise the seed is random. An
// engine reset drops the generator, so the next question reads the setting again.
std::mt19937& ParentalLockSystem::QuestionSource() {
    static std::optional<std::mt19937> source;
    static const bool resets = [] {
        engine::Engine::OnEngineReset([] { source.reset(); });
        return true;
    }();
    (void)resets;
    if (!source) {
        const long long seed = engine::Settings::GetInt("gate_seed", -1);
        source.emplace(seed >= 0 ? static_cast<std::mt19937::result_type>(seed) : std::random_device{}());
    }
    return *source;
}

// Without a gate `passed` is not run and only `left` is called, so a missing overlay does not let
// anyone through. Otherwise `left` runs once, after success as well as after back.
void ParentalLockSystem::PassGate(Callback passed, Callback left, int sortingOrder) {
    ParentalLockSystem* gate = Instance();
    if (gate == nullptr) {
        DelegatesExtensions::SafeInvoke(left);
        return;
    }
    if (engine::Canvas* canvas = gate->GetCanvas())
        canvas->sortingOrder = sortingOrder >= 0 ? sortingOrder : gate->CriticalLayerSortingOrder;
    gate->TriggerLock(std::move(passed), nullptr, LockTypes::Number);
    // Must come after TriggerLock, which calls and clears the stored _onLeft; set earlier, the new
    // callback would fire at once.
    gate->_onLeft = std::move(left);
}

void ParentalLockSystem::OnCreate() {
    SetUpOverlay(*this, Shared(), CriticalLayerSortingOrder);
    UIPanel::OnCreate();
    BackPressController::AddOverlay(this);
    InitializeTimer();
    InitializeNumber();
}

void ParentalLockSystem::Initialize() {
    InitializeTimer();
    InitializeNumber();
}

void ParentalLockSystem::InitializeTimer() {
    engine::Ref<ParentalLockSystem> self(this);
    if (HoldingButton) {
        engine::EventTrigger* trigger = HoldingButton->GetSceneObject().GetComponent<engine::EventTrigger>();
        if (trigger == nullptr) trigger = HoldingButton->GetSceneObject().AddComponent<engine::EventTrigger>();
        _buttonEventTrigger = trigger;
        // Wiring again replaces the gate's own entries rather than stacking them.
        trigger->triggers.clear();
        trigger->AddListener(engine::EventTriggerType::PointerDown, [self](engine::PointerEventData&) {
            if (self) self->OnPointerDown();
        });
        trigger->AddListener(engine::EventTriggerType::PointerUp, [self](engine::PointerEventData&) {
            if (self) self->OnPointerUp();
        });
    }
    if (ProgresSlider) {
        // Removes only the listeners registered with this gate as owner, so those of other code on
        // the slider stay.
        ProgresSlider->onValueChanged.RemoveListeners(this);
        ProgresSlider->onValueChanged.AddListener(
            [self](float value) {
                if (self) self->OnSliderValueChange(value);
            },
            this);
    }
    ComponentExtensions::Deactivate(TimerLock);
}

void ParentalLockSystem::InitializeNumber() {
    engine::Ref<ParentalLockSystem> self(this);
    for (engine::Ref<engine::Button>& ref : DigitButtons) {
        engine::Button* button = ref.Get();
        if (button == nullptr) continue;
        button->onClick.RemoveAllListeners();
        button->SetInteractable(true);
        engine::Ref<engine::Button> buttonRef(button);
        button->onClick.AddListener([self, buttonRef] {
            if (!self || !buttonRef) return;
            // The digit is read from the label at the press, so the order of DigitButtons does not
            // matter; a button without a label counts as 0.
            engine::Text* label = buttonRef->GetSceneObject().GetComponentInChildren<engine::Text>(true);
            int digit = label != nullptr ? Utilities::ToInt(label->GetText()) : 0;
            // Must come before PressNumber: a wrong last digit draws a new question and enables
            // the buttons again, and disabling afterwards would leave this one dead for it.
            buttonRef->SetInteractable(false);
            self->PressNumber(digit);
        });
    }
    ComponentExtensions::Deactivate(NumberLock);
}

void ParentalLockSystem::TriggerLock(Callback onSuccess, Callback onCancel, LockTypes type) {
    // A new opening replaces whatever an earlier one still had pending; that one is left.
    _successSteps.Kill();
    StopHoldTimer();
    // The member is emptied before the call, so a callback that opens the gate again does not find
    // itself still stored.
    DelegatesExtensions::SafeInvoke(std::exchange(_onLeft, nullptr));
    if (type == LockTypes::Number) {
        ComponentExtensions::Activate(NumberLock);
        TriggerNumberLock(std::move(onSuccess), std::move(onCancel));
    } else {
        ComponentExtensions::Activate(TimerLock);
        TriggerTimerLock(std::move(onSuccess), std::move(onCancel));
    }
    if (aud) aud->TriggerAudio("callthegrownupstohelp");
    if (type == LockTypes::Number) {
        // The numbers come after the call for a grown-up, who may not be able to read them yet.
        engine::AudioSource* call = aud ? aud->SourceOf("callthegrownupstohelp") : nullptr;
        SpeakQuestion(call != nullptr ? call->ClipLength() : 0.0f);
    }
    ViewController().Activate(this, UIType::NormalView);
}

void ParentalLockSystem::TriggerNumberLock(Callback onSuccess, Callback onCancel) {
    _onSuccess = std::move(onSuccess);
    _onCancel = std::move(onCancel);
    if (NumberDisplay) engine::tween::ColorTo(*NumberDisplay, QuestionColor, 0.1f);
    RefreshNumberLock();
    _allowInput = true;
}

// Starts a new question and forgets the digits typed so far. Drawn digits 4, 7 and 1 give the
// expected input "471", while the display lists their translated words.
void ParentalLockSystem::RefreshNumberLock() {
    _inputCount = 0;
    _inputStream.clear();
    _promtStrings.clear();
    _prompt = DrawQuestion(QuestionSource(), NumberOfDigit);
    std::string question;
    for (const auto& [digit, word] : _prompt) {
        question += Tr("Number" + word) + ", ";
        _promtStrings += std::to_string(digit);
    }
    // Cuts the trailing ", "; the size check covers an empty question.
    if (question.size() >= 2) question.resize(question.size() - 2);
    if (NumberDisplay) NumberDisplay->SetText(question);
    for (engine::Ref<engine::Button>& button : DigitButtons) {
        if (button) button->SetInteractable(true);
    }
}

// Compares only when NumberOfDigit digits are in, and their order counts: for "471" the input
// "417" is wrong. An early mistake is therefore not noticed until the last digit, and then a new
// question replaces the old one.
void ParentalLockSystem::PressNumber(int value) {
    if (!_allowInput) return;
    if (aud) aud->TriggerAudio("OnClick");
    ++_inputCount;
    _inputStream += std::to_string(value);
    if (_inputCount < NumberOfDigit) return;
    if (_inputStream == _promtStrings) {
        // Input stops with the answer, not after the "Success" animation's delay: a fourth tap
        // during it must not draw a new question under the grown-up's feet.
        _allowInput = false;
        engine::Ref<ParentalLockSystem> self(this);
        OnSuccess(
            [self] {
                if (!self || !self->NumberDisplay) return;
                engine::Text& display = *self->NumberDisplay;
                display.SetText("");
                engine::tween::TypeText(display, Tr("Success"), 0.5f);
                engine::tween::ColorTo(display, SuccessColor, 0.1f);
            },
            nullptr);
    } else {
        RefreshNumberLock();
        SpeakQuestion(0);
    }
}

// Prompts are named by the digit, such as "Number4", unlike the display's keys, which use the
// word. On opening, the delay is the length of the call for a grown-up.
void ParentalLockSystem::SpeakQuestion(float delay) {
    std::vector<std::string> words;
    for (const auto& [digit, word] : _prompt) words.push_back("Number" + std::to_string(digit));
    VoicePrompts::SayInOrder(std::move(words), delay);
}

// Prepares the lock but starts no timer; that waits for OnPointerDown. The "XX" in the translated
// line is replaced by the required time, here "3".
void ParentalLockSystem::TriggerTimerLock(Callback onSuccess, Callback onCancel) {
    _onSuccess = std::move(onSuccess);
    _onCancel = std::move(onCancel);
    _requiredHoldTime = 3;
    _currentHoldTime = 0;
    if (RequiredText) {
        std::string line = Tr("HoldButton");
        ReplaceAll(line, "XX", ShortestDecimal(Utilities::RoundTo(_requiredHoldTime, 2)));
        RequiredText->SetText(line);
    }
    if (HoldingText) {
        if (engine::SceneObject* parent = HoldingText->GetSceneObject().GetParent()) parent->SetActive(false);
    }
    if (ProgresSlider) {
        // Set without notice so that the reset does not reach OnSliderValueChange.
        ProgresSlider->SetValueWithoutNotify(0);
        if (ProgresSlider->fillRect) ProgresSlider->fillRect->GetSceneObject().SetActive(false);
    }
    // Back during the success steps kills them before they enable the button again, so each
    // opening does it here.
    if (HoldingButton) HoldingButton->SetInteractable(true);
}

// The event trigger is separate from the button, so the interactable state is checked by hand.
// Each press counts from zero, and an older timer is stopped first so that two never drive the
// slider together.
void ParentalLockSystem::OnPointerDown() {
    if (HoldingButton && !HoldingButton->IsInteractable()) return;
    _currentHoldTime = 0;
    if (ProgresSlider && ProgresSlider->fillRect) ProgresSlider->fillRect->GetSceneObject().SetActive(true);
    if (HoldingText) {
        if (engine::SceneObject* parent = HoldingText->GetSceneObject().GetParent()) parent->SetActive(true);
    }
    StopHoldTimer();
    engine::Ref<ParentalLockSystem> self(this);
    // One linear loop adds 1 in one second and incremental loops continue from the last value, so
    // v is the seconds held: 2.5 after two and a half loops.
    fUpdate = engine::tween::Value(0, 1, 1, [self](float v) {
                  if (!self) return;
                  self->_currentHoldTime = v;
                  if (self->HoldingText) self->HoldingText->SetText(ShortestDecimal(Utilities::RoundTo(v, 2)));
                  // With 3 seconds required, 1.5 seconds set the slider to 0.5 and 3 seconds to 1.
                  // This notifies OnSliderValueChange, which may stop this very tween, so it stays
                  // the last step.
                  if (self->ProgresSlider) self->ProgresSlider->SetValue(v / self->_requiredHoldTime);
              })
                  .SetEase(engine::tween::Ease::Linear)
                  .SetLoops(-1, engine::tween::LoopType::Incremental)
                  .SetTarget(*this);
}

void ParentalLockSystem::OnPointerUp() { StopHoldTimer(); }

void ParentalLockSystem::StopHoldTimer() {
    if (fUpdate.IsActive()) fUpdate.Kill();
    fUpdate = {};
}

void ParentalLockSystem::OnSliderValueChange(float value) {
    if (!ProgresSlider || value < ProgresSlider->maxValue) return;
    // Reaching the end counts only while a hold is running. Stopping the timer next also keeps a
    // further change at the maximum from passing the gate twice.
    if (!fUpdate.IsActive()) return;
    StopHoldTimer();
    engine::Ref<ParentalLockSystem> self(this);
    OnSuccess(
        [self] {
            if (!self) return;
            if (self->HoldingButton) self->HoldingButton->SetInteractable(false);
            if (self->RequiredText) engine::tween::TypeText(*self->RequiredText, Tr("Success"), 0.5f);
        },
        [self] {
            if (self && self->HoldingButton) self->HoldingButton->SetInteractable(true);
        });
}

// Waits 0.2 seconds, runs onStart, waits another second and then finishes, so the caller's action
// comes about 1.2 seconds after the answer. Until then killing _successSteps cancels it.
void ParentalLockSystem::OnSuccess(Callback onStart, Callback onComplete) {
    if (aud) aud->TriggerAudio("OnSuccess");
    engine::Ref<ParentalLockSystem> self(this);
    Callback passed = _onSuccess;
    _successSteps = engine::tween::NewSequence();
    _successSteps.AppendInterval(0.2f)
        .AppendCallback([onStart] { DelegatesExtensions::SafeInvoke(onStart); })
        .AppendInterval(1.0f)
        .AppendCallback([self, onComplete, passed] {
            DelegatesExtensions::SafeInvoke(onComplete);
            DelegatesExtensions::SafeInvoke(passed);
            // The caller's action may have destroyed the gate, so it is checked again before
            // closing. _onLeft comes last, after the action and the step back.
            if (!self) return;
            self->ViewController().Back();
            DelegatesExtensions::SafeInvoke(std::exchange(self->_onLeft, nullptr));
        })
        .SetTarget(*this);
}

// Kills the success steps first, so the caller's action cannot follow the cancel. Input is
// switched off too, and the cancel callback runs before _onLeft.
void ParentalLockSystem::PressBack() {
    // Back while "Success" shows: the caller's action is dropped, it gets the cancel only.
    _successSteps.Kill();
    StopHoldTimer();
    _allowInput = false;
    UIPanel::PressBack();
    DelegatesExtensions::SafeInvoke(_onCancel);
    DelegatesExtensions::SafeInvoke(std::exchange(_onLeft, nullptr));
    if (aud) aud->StopAudio("callthegrownupstohelp");
    VoicePrompts::SayInOrder({}, 0);
}

}  // namespace wobblo
