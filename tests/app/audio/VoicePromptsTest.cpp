/*
 * Tests which word a tap on a control speaks, using the engine's virtual clock and clips whose
 * names tell their origin: "en:" for built in, "de:" for fetched. Each TapCase sets the language
 * and the sound layer, then plays its taps in order; HeardAfter reports the clip that started, and
 * the collected names must equal the expected list. A silent tap adds nothing to that list.
 */
#include "app/audio/VoicePrompts.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/audio/AudioTestSupport.hpp"
#include "engine/ui/PointerEventData.hpp"

namespace wobblo {
namespace {

struct Tap {
    const char* control;
    // Time that passes before this tap, counted from the previous one, so waits add up along the
    // list.
    double secondsBefore;
};

struct TapCase {
    // Becomes part of the gtest name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* language;
    bool soundOn;
    std::vector<Tap> taps;
    std::vector<std::string> heard;
};

// The controls that have a name to say, in English built in and in German fetched; "Swatch"
// stands for a control whose tag is not its object's name.
const std::set<std::string> kNamed = {"BucketTool", "EraserTool", "ColourSkyBlue"};

class VoicePromptsTest : public testsupport::AudioTest, public ::testing::WithParamInterface<TapCase> {
protected:
    VoicePromptsTest() {
        VoicePrompts::BuiltIn = [](const std::string& tag) { return kNamed.contains(tag) ? Clip(0.5f, "en:" + tag) : nullptr; };
        // EraserTool gets no German clip, so the built-in English one is all it has; the German
        // case expects silence for it.
        AudioController::AudioClips["BucketTool"] = Clip(0.5f, "de:BucketTool");
        AudioController::AudioClips["ColourSkyBlue"] = Clip(0.5f, "de:ColourSkyBlue");
        for (const char* control : {"BucketTool", "EraserTool", "RedoButton"}) {
            engine::SceneObject* object = engine::SceneObject::Create(control);
            _controls[control] = object->AddComponent<SpeakOnTap>();
        }
        engine::SceneObject* swatch = engine::SceneObject::Create("Swatch12");
        _controls["Swatch"] = swatch->AddComponent<SpeakOnTap>();
        _controls["Swatch"]->Tag = "ColourSkyBlue";
    }
    ~VoicePromptsTest() override {
        // Both are static and would carry over into the next test.
        VoicePrompts::BuiltIn = nullptr;
        AudioController::AudioClips.clear();
    }

    // What the voice started on this tap, if anything; it is stopped again, so that the next
    // tap's word is told apart from this one's.
    std::string HeardAfter(const char* control) {
        engine::PointerEventData tap;
        _controls.at(control)->OnPointerClick(tap);
        engine::AudioSource* voice = VoicePrompts::Source();
        // There may be no source at all when nothing has been spoken.
        if (voice == nullptr || !voice->IsPlaying()) return {};
        std::string heard = voice->GetClip()->Name();
        // A clip lasts 0.5 s, so without this a silent tap 0.2 s later would seem to speak the
        // earlier word.
        voice->Stop();
        return heard;
    }

    std::map<std::string, SpeakOnTap*> _controls;
};

TEST_P(VoicePromptsTest, ATapSaysTheControlsNameAtMostOnceInAFewSeconds) {
    const TapCase& c = GetParam();
    LocalDataManager::SaveData().CurrentLanguage = c.language;
    LocalDataManager::SaveData().AudioLayerToggle[EAudioLayer::Sound] = c.soundOn;
    std::vector<std::string> heard;
    for (const Tap& tap : c.taps) {
        engine.RunForSeconds(tap.secondsBefore);
        if (std::string word = HeardAfter(tap.control); !word.empty()) heard.push_back(word);
    }
    EXPECT_EQ(heard, c.heard);
}

// The taps of AQuickThirdTapDoesNotPutTheWaitOff fall at 0, 2.0 and 3.5 s. The second is silent
// and must not restart the wait: the third comes 3.5 s after the last spoken word and speaks,
// though only 1.5 s after the silent tap.
INSTANTIATE_TEST_SUITE_P(
    Taps, VoicePromptsTest,
    ::testing::Values(
        TapCase{"SameControlTwiceQuicklySpeaksOnce", "English", true, {{"BucketTool", 0}, {"BucketTool", 1.0}}, {"en:BucketTool"}},
        TapCase{"TwoControlsSpeakBoth", "English", true, {{"BucketTool", 0}, {"EraserTool", 0.2}}, {"en:BucketTool", "en:EraserTool"}},
        TapCase{"SameControlAfterAWhileSpeaksAgain", "English", true, {{"BucketTool", 0}, {"BucketTool", 3.5}},
                {"en:BucketTool", "en:BucketTool"}},
        TapCase{"AQuickThirdTapDoesNotPutTheWaitOff", "English", true,
                {{"BucketTool", 0}, {"BucketTool", 2.0}, {"BucketTool", 1.5}}, {"en:BucketTool", "en:BucketTool"}},
        TapCase{"VoiceOverOffSpeaksNone", "English", false, {{"BucketTool", 0}, {"EraserTool", 0.2}, {"Swatch", 0.2}}, {}},
        TapCase{"ASwatchSaysItsColourFamily", "English", true, {{"Swatch", 0}}, {"en:ColourSkyBlue"}},
        TapCase{"AControlWithoutANameIsSilent", "English", true, {{"RedoButton", 0}}, {}},
        TapCase{"GermanSpeaksTheFetchedClips", "Deutsch", true, {{"BucketTool", 0}, {"Swatch", 0.2}},
                {"de:BucketTool", "de:ColourSkyBlue"}},
        TapCase{"ALanguageWithoutTheClipStaysSilentRatherThanSpeakEnglish", "Deutsch", true, {{"EraserTool", 0}}, {}}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wobblo
