#pragma once

#include <functional>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include "app/parent/LockTypes.hpp"
#include "app/ui/OverlayRegistry.hpp"
#include "app/ui/UIPanel.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/Tween.hpp"

namespace engine {
class Button;
class EventTrigger;
class Slider;
class Text;
}  // namespace engine

namespace wobblo {

class AudioController;

// The parental gate: a full-screen panel that asks for something a small child cannot do (type
// the digits of three number words, or hold a button for three seconds) and runs the caller's
// action only once it has been done.
class ParentalLockSystem : public UIPanel {
public:
    using Callback = std::function<void()>;

    static ParentalLockSystem* Instance();
    static engine::SceneObject& Container();
    static void SetContainer(engine::SceneObject* holder) { Shared()._container = holder; }
    // Every link out of the app comes through here: `passed` runs once a grown-up has solved the
    // number lock; leaving it with back drops the action. Without a gate template nothing runs.
    // `left` runs once the gate goes, passed or not; a `sortingOrder` of 0 or more draws the gate
    // at that order (above an advertisement) instead of its own.
    static void PassGate(Callback passed, Callback left = nullptr, int sortingOrder = -1);

    int CriticalLayerSortingOrder = 1000;
    engine::Ref<AudioController> aud;
    engine::Ref<engine::SceneObject> TimerLock;
    engine::Ref<engine::SceneObject> NumberLock;
    engine::Ref<engine::Text> RequiredText;
    engine::Ref<engine::Text> HoldingText;
    engine::Ref<engine::Button> HoldingButton;
    engine::Ref<engine::Slider> ProgresSlider;
    engine::Ref<engine::Text> NumberDisplay;
    int NumberOfDigit = 3;
    std::vector<engine::Ref<engine::Button>> DigitButtons;

    static constexpr engine::Color QuestionColor{0.4f, 0.3f, 0.9f, 1.0f};
    static constexpr engine::Color SuccessColor{0.1f, 0.8f, 0.6f, 1.0f};

    // A question: `count` distinct digits of the word map in random order, each with its word.
    static std::vector<std::pair<int, std::string>> DrawQuestion(std::mt19937& source, int count);
    // Where the gate's questions come from: seeded from the device, or from the setting
    // "gate_seed" so that a scripted run meets the questions its script was written for.
    static std::mt19937& QuestionSource();

    void TriggerLock(Callback onSuccess, Callback onCancel, LockTypes type);
    void PressBack() override;
    void Initialize();
    void PressNumber(int value);
    void OnPointerDown();
    void OnPointerUp();
    void OnSliderValueChange(float value);

    // What the number lock waits for, as decimal digits, and whether it takes presses.
    const std::string& ExpectedAnswer() const { return _promtStrings; }
    const std::vector<std::pair<int, std::string>>& Prompt() const { return _prompt; }
    bool AllowsInput() const { return _allowInput; }
    float CurrentHoldTime() const { return _currentHoldTime; }
    bool IsHolding() const { return fUpdate.IsActive(); }

protected:
    void OnCreate() override;

private:
    void InitializeTimer();
    void InitializeNumber();
    void TriggerNumberLock(Callback onSuccess, Callback onCancel);
    void TriggerTimerLock(Callback onSuccess, Callback onCancel);
    void RefreshNumberLock();
    // Reads the question's number words out, the first after `delay` seconds.
    void SpeakQuestion(float delay);
    void StopHoldTimer();
    void OnSuccess(Callback onStart, Callback onComplete);

    float _requiredHoldTime = 3;
    float _currentHoldTime = 0;
    engine::Ref<engine::EventTrigger> _buttonEventTrigger;
    engine::tween::Tween fUpdate;
    int _inputCount = 0;
    std::string _inputStream;
    // In question order: the digits drawn, each with its word.
    std::vector<std::pair<int, std::string>> _prompt;
    std::string _promtStrings;
    bool _allowInput = false;
    Callback _onSuccess;
    Callback _onCancel;
    Callback _onLeft;
    // The steps after a solved lock; back cancels them, so the caller never sees both outcomes.
    engine::tween::Sequence _successSteps;

    static OverlayRegistry<ParentalLockSystem>& Shared() { return OverlayRegistry<ParentalLockSystem>::Get(); }
};

}  // namespace wobblo
