/*
 * Runs the audio controller on a virtual clock and checks how it turns its list of entries into
 * sources and players, and how it plays, stops and reports completion. A test builds entries with
 * Tagged, Music or OnEvent, hands them to MakeController, then acts through a tag, a pointer or UI
 * event, or the cache event that makes enabled controllers rebuild. The layer switches, the
 * language and the fetched clips are shared state that a build reads, so a test sets them before
 * the build or rebuild.
 */
#include "app/audio/AudioController.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/audio/AudioPlayers.hpp"
#include "app/content/ConfigManager.hpp"
#include "app/audio/AudioTestSupport.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/ui/ExecuteEvents.hpp"

namespace wobblo {
namespace {

using engine::AudioSource;
using engine::EventTriggerType;
using engine::SceneObject;
using testsupport::Tagged;

class AudioControllerTest : public testsupport::AudioTest {
protected:
    // The switch is written before the event goes out, because the event makes the controller
    // rebuild at once and that rebuild reads the switch. In the other order the rebuild would
    // still see the old value.
    static void SwitchLayer(EAudioLayer layer, bool on) {
        LocalDataManager::SaveData().AudioLayerToggle[layer] = on;
        ConfigManager::OnAudioCacheSuccess.Invoke();
    }
    static int CountSources(const SceneObject& object) { return static_cast<int>(object.GetComponents<AudioSource>().size()); }

    std::shared_ptr<engine::AudioClip> click = Clip(0.2f, "click");
    std::shared_ptr<engine::AudioClip> music = Clip(4.0f, "music");
};

AudioComponent Music(std::shared_ptr<engine::AudioClip> clip) {
    AudioComponent entry = Tagged("Music", std::move(clip), EAudioLayer::Music, true);
    entry.DoLoop = true;
    return entry;
}

// Builds an entry that carries no trigger tag and is reached through an event on its targets. With
// needSource true each target gets a source of its own; with false the players use the
// controller's.
AudioComponent OnEvent(EventTriggerType kind, std::shared_ptr<engine::AudioClip> clip, std::vector<SceneObject*> targets,
                       bool needSource = true) {
    AudioComponent entry;
    entry.Event = kind;
    entry.ClipToPlay = std::move(clip);
    entry.PlayOnAwake = false;
    entry.NeedSource = needSource;
    for (SceneObject* target : targets) entry.TargetObjects.emplace_back(target);
    return entry;
}

TEST_F(AudioControllerTest, MusicSwitchedOffHasNoSourceAndWhatPlayedStops) {
    AudioController* controller = MakeController({Music(music), Tagged("OnClick", click)});
    // A Ref turns false once its object is destroyed, so it can be tested after the rebuild, where
    // a plain pointer would dangle.
    engine::Ref<AudioSource> playing(controller->SourceOf("Music"));
    ASSERT_TRUE(playing);
    EXPECT_TRUE(playing->IsPlaying());
    EXPECT_TRUE(playing->GetLoop());

    SwitchLayer(EAudioLayer::Music, false);
    engine.RunFrame();

    EXPECT_FALSE(playing) << "its object went with the rebuild";
    EXPECT_EQ(controller->SourceOf("Music"), nullptr);
    controller->TriggerAudio("Music");
    EXPECT_EQ(engine::AudioSystem::PlayingChannels(), 0);
    EXPECT_NE(controller->SourceOf("OnClick"), nullptr) << "sounds stay";
    EXPECT_EQ(controller->GetSceneObject().GetChildren().size(), 1u);

    SwitchLayer(EAudioLayer::Music, true);
    // No frame runs between the switch and this check: the rebuild is complete when the event call
    // returns.
    ASSERT_NE(controller->SourceOf("Music"), nullptr);
    EXPECT_TRUE(controller->SourceOf("Music")->IsPlaying()) << "music comes back and plays on awake";
}

TEST_F(AudioControllerTest, ALayerMissingFromTheSwitchesCountsAsOn) {
    LocalDataManager::SaveData().AudioLayerToggle.clear();
    AudioController* controller = MakeController({Music(music), Tagged("OnClick", click)});
    EXPECT_NE(controller->SourceOf("Music"), nullptr);
    EXPECT_NE(controller->SourceOf("OnClick"), nullptr);
}

TEST_F(AudioControllerTest, TheVoiceOverOfAnotherLanguageTakesTheBuiltInClipsPlace) {
    auto builtIn = Clip(0.5f, "builtin");
    auto german = Clip(0.6f, "german");
    struct Case {
        const char* language;
        bool voiceFetched;
        std::shared_ptr<engine::AudioClip> expected;
    };
    // Only the exact name "English" keeps the built-in clip here. "english" in lower case counts
    // as another language and takes the fetched clip, and "Deutsch" without a fetched clip falls
    // back to the built-in one.
    const std::vector<Case> cases = {
        {"English", true, builtIn},
        {"Deutsch", true, german},
        {"Deutsch", false, builtIn},
        {"english", true, german},
    };
    for (const Case& c : cases) {
        LocalDataManager::SaveData().CurrentLanguage = c.language;
        // The map is static and outlives a controller, so without this the clip of the second row
        // would still be found in the third, which needs it absent.
        AudioController::AudioClips.clear();
        if (c.voiceFetched) AudioController::AudioClips["goodjob"] = german;
        AudioController* controller = MakeController({Tagged("goodjob", builtIn)});
        ASSERT_NE(controller->SourceOf("goodjob"), nullptr);
        EXPECT_EQ(controller->SourceOf("goodjob")->GetClip(), c.expected) << c.language << " " << c.voiceFetched;
    }
}

TEST_F(AudioControllerTest, RebuildingLeavesOnePlayerAndOneSourcePerListedObject) {
    SceneObject* star = SceneObject::Create("Star");
    SceneObject* moon = SceneObject::Create("Moon");
    AudioController* controller =
        MakeController({OnEvent(EventTriggerType::PointerClick, click, {star, moon}), Tagged("OnClick", click), Music(music)});
    // MakeController has built once already, so with this call and the event the controller is
    // built three times. Each build must take down what the last one made, or the counts below
    // would read 3 instead of 1.
    controller->InitializeAudioEffects();
    ConfigManager::OnAudioCacheSuccess.Invoke();
    engine.RunFrame();

    for (SceneObject* target : {star, moon}) {
        EXPECT_EQ(target->GetComponents<AudioOnPointerClick>().size(), 1u) << target->GetName();
        EXPECT_EQ(CountSources(*target), 1) << target->GetName();
    }
    EXPECT_EQ(controller->GetSceneObject().GetChildren().size(), 2u) << "one source object per tagged entry";
    EXPECT_EQ(controller->AudioEvents().size(), 2u);
}

TEST_F(AudioControllerTest, CompletionComesOneClipLengthAfterTheTriggerEvenWhenStopped) {
    // With a clip of 2.5 s triggered at 0 and stopped at 1.0, nothing is reported at 2.4 and the
    // report has come by 2.6. Stopping ends the sound but leaves the pending completion alone.
    AudioController* controller = MakeController({Tagged("OnDraw", Clip(2.5f, "draw"))});
    int done = 0;
    controller->TriggerAudio("OnDraw", [&done] { ++done; });
    engine.RunForSeconds(1.0);
    controller->StopAudio("OnDraw");
    EXPECT_FALSE(controller->SourceOf("OnDraw")->IsPlaying());
    engine.RunForSeconds(1.4);
    EXPECT_EQ(done, 0);
    engine.RunForSeconds(0.2);
    EXPECT_EQ(done, 1);
}

TEST_F(AudioControllerTest, CompletionOfAStopComesOneClipLengthAfterIt) {
    AudioController* controller = MakeController({Tagged("OnErase", Clip(1.0f, "erase"))});
    controller->TriggerAudio("OnErase");
    int done = 0;
    // The wait is counted from the stop, not from the end of the sound: one frame plus 0.9 s stays
    // under the 1.0 s clip, and 0.2 s more passes it.
    controller->StopAudio("OnErase", [&done] { ++done; });
    engine.RunFrame();
    EXPECT_EQ(done, 0) << "not at once";
    engine.RunForSeconds(0.9);
    EXPECT_EQ(done, 0);
    engine.RunForSeconds(0.2);
    EXPECT_EQ(done, 1);
}

TEST_F(AudioControllerTest, AnEntryWithoutASourceOfItsOwnPlaysOnTheControllersAndDoesNotLoop) {
    AudioComponent entry = Tagged("OnSuccess", click);
    entry.NeedSource = false;
    // The loop request is dropped when the entry plays on the controller's own source, as the
    // check on GetLoop below shows.
    entry.DoLoop = true;
    AudioController* controller = MakeController({entry}, true);
    EXPECT_EQ(controller->SourceOf("OnSuccess"), controller->GetAudioSource());
    EXPECT_FALSE(controller->GetAudioSource()->GetLoop());
    EXPECT_TRUE(controller->GetSceneObject().GetChildren().empty());
}

TEST_F(AudioControllerTest, TheLaterOfTwoEntriesWithOneTagWins) {
    auto later = Clip(0.3f, "later");
    AudioController* controller = MakeController({Tagged("OnArrow", click), Tagged("OnArrow", later)});
    EXPECT_EQ(controller->SourceOf("OnArrow")->GetClip(), later);
}

TEST_F(AudioControllerTest, UnknownTagsAndMissingClipsPlayNothingAndNeverComplete) {
    // The tag exists but its clip is null, so the trigger leaves one log line, while an unknown
    // tag leaves none. Neither calls the completion back.
    AudioController* controller = MakeController({Tagged("OnColorFill", nullptr)});
    int done = 0;
    controller->TriggerAudio("NoSuchTag", [&done] { ++done; });
    controller->StopAudio("NoSuchTag", [&done] { ++done; });
    controller->TriggerAudio("OnColorFill", [&done] { ++done; });
    engine.RunForSeconds(1.0);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(CountLog("Audio clip for [OnColorFill] not Linked in Audio Manager"), 1);
    for (const std::string& line : logLines)
        EXPECT_EQ(line.find("NoSuchTag"), std::string::npos) << "an unknown tag is ignored without a word";
}

TEST_F(AudioControllerTest, SettingTheVolumeOnOnePlayerSetsItForEveryPlayersNextPlay) {
    SceneObject* star = SceneObject::Create("Star");
    SceneObject* moon = SceneObject::Create("Moon");
    MakeController({OnEvent(EventTriggerType::PointerDown, click, {star, moon})});
    // The source on Star takes the volume at once. The one on Moon is read only after PlayAudio,
    // because the shared value is expected there with the player's next play and not earlier.
    star->GetComponent<AudioOnPointerDown>()->SetAudioVolume(0.5f);
    EXPECT_FLOAT_EQ(star->GetComponent<AudioSource>()->GetVolume(), 0.5f);
    auto* other = moon->GetComponent<AudioOnPointerDown>();
    other->PlayAudio();
    EXPECT_FLOAT_EQ(other->GetAudioSource()->GetVolume(), 0.5f);
    EXPECT_TRUE(other->GetAudioSource()->IsPlaying());
}

TEST_F(AudioControllerTest, EveryPlayerPlaysOnItsOneEvent) {
    using E = engine::ExecuteEvents;
    using K = EventTriggerType;
    struct Case {
        K kind;
        std::function<void(SceneObject*, engine::PointerEventData&)> fire;
    };
    // One row per kind that has a player. The last row, Cancel, also serves as the foreign event
    // for the rows before it, and the first row, PointerEnter, does so for Cancel itself.
    const std::vector<Case> cases = {
        {K::PointerEnter, [](SceneObject* o, auto& d) { E::Execute<engine::IPointerEnterHandler>(o, d); }},
        {K::PointerExit, [](SceneObject* o, auto& d) { E::Execute<engine::IPointerExitHandler>(o, d); }},
        {K::PointerDown, [](SceneObject* o, auto& d) { E::Execute<engine::IPointerDownHandler>(o, d); }},
        {K::PointerUp, [](SceneObject* o, auto& d) { E::Execute<engine::IPointerUpHandler>(o, d); }},
        {K::PointerClick, [](SceneObject* o, auto& d) { E::Execute<engine::IPointerClickHandler>(o, d); }},
        {K::Drag, [](SceneObject* o, auto& d) { E::Execute<engine::IDragHandler>(o, d); }},
        {K::Drop, [](SceneObject* o, auto& d) { E::Execute<engine::IDropHandler>(o, d); }},
        {K::Scroll, [](SceneObject* o, auto& d) { E::Execute<engine::IScrollHandler>(o, d); }},
        {K::UpdateSelected, [](SceneObject* o, auto& d) { E::Execute<engine::IUpdateSelectedHandler>(o, d); }},
        {K::Select, [](SceneObject* o, auto& d) { E::Execute<engine::ISelectHandler>(o, d); }},
        {K::Deselect, [](SceneObject* o, auto& d) { E::Execute<engine::IDeselectHandler>(o, d); }},
        {K::Move, [](SceneObject* o, auto& d) { E::Execute<engine::IMoveHandler>(o, d); }},
        {K::BeginDrag, [](SceneObject* o, auto& d) { E::Execute<engine::IBeginDragHandler>(o, d); }},
        {K::EndDrag, [](SceneObject* o, auto& d) { E::Execute<engine::IEndDragHandler>(o, d); }},
        {K::Submit, [](SceneObject* o, auto& d) { E::Execute<engine::ISubmitHandler>(o, d); }},
        {K::Cancel, [](SceneObject* o, auto& d) { E::Execute<engine::ICancelHandler>(o, d); }},
    };
    // Ties the table to the controller's listener types: a new one fails here until it has a row
    // above.
    EXPECT_EQ(AudioController::ListenerTypes().size(), cases.size());
    EXPECT_FALSE(AudioController::ListenerTypes().contains(K::InitializePotentialDrag));
    for (const Case& c : cases) {
        SceneObject* target = SceneObject::Create("Target");
        MakeController({OnEvent(c.kind, click, {target})});
        AudioSource* source = target->GetComponent<AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_FALSE(source->IsPlaying());
        engine::PointerEventData data;
        // Another kind of event leaves it quiet.
        (c.kind == K::Cancel ? cases[0] : cases.back()).fire(target, data);
        EXPECT_FALSE(source->IsPlaying()) << static_cast<int>(c.kind);
        c.fire(target, data);
        EXPECT_TRUE(source->IsPlaying()) << static_cast<int>(c.kind);
        EXPECT_EQ(source->GetClip(), click);
    }
}

TEST_F(AudioControllerTest, APlayerWithoutASourceOfItsOwnPlaysOnTheControllers) {
    SceneObject* star = SceneObject::Create("Star");
    AudioController* controller = MakeController({OnEvent(EventTriggerType::PointerClick, click, {star}, false)}, true);
    EXPECT_EQ(CountSources(*star), 0);
    engine::PointerEventData data;
    engine::ExecuteEvents::Execute<engine::IPointerClickHandler>(star, data);
    EXPECT_TRUE(controller->GetAudioSource()->IsPlaying());
}

TEST_F(AudioControllerTest, GoneObjectsAreSkippedAndCanBeDiscarded) {
    SceneObject* star = SceneObject::Create("Star");
    SceneObject* gone = SceneObject::Create("Gone");
    // Both objects are alive when the entry is made; destroying one afterwards leaves an empty
    // reference in the list. It stands first, so the check on Star also shows that the build goes
    // on past it.
    AudioComponent entry = OnEvent(EventTriggerType::PointerClick, click, {gone, star});
    engine::DestroyImmediate(gone);
    AudioController* controller = MakeController({entry});
    EXPECT_EQ(star->GetComponents<AudioOnPointerClick>().size(), 1u);
    // Removes the empty references from AudioFiles itself: two targets become one.
    controller->DiscardNullObjects();
    ASSERT_EQ(controller->AudioFiles[0].TargetObjects.size(), 1u);
    EXPECT_EQ(controller->AudioFiles[0].TargetObjects[0].Get(), star);
}

TEST_F(AudioControllerTest, OnlyEnabledControllersRebuildAndEachBuildIsAnnounced) {
    AudioController* controller = MakeController({Tagged("OnClick", click)});
    EXPECT_TRUE(controller->IsInitialized());
    int builds = 0;
    // Set after the first build, which therefore is not counted; the event then brings the count
    // to 1.
    controller->OnControllerInit = [&builds] { ++builds; };
    ConfigManager::OnAudioCacheSuccess.Invoke();
    EXPECT_EQ(builds, 1);
    controller->SetEnabled(false);
    ConfigManager::OnAudioCacheSuccess.Invoke();
    EXPECT_EQ(builds, 1);
}

TEST_F(AudioControllerTest, OtherScreensPlayByTagThroughTheSceneController) {
    AudioController* controller = MakeController({Tagged("OnColorFill", click)});
    int done = 0;
    AudioController::Trigger("OnColorFill", [&done] { ++done; });
    EXPECT_TRUE(controller->SourceOf("OnColorFill")->IsPlaying());
    AudioController::Stop("OnColorFill");
    EXPECT_FALSE(controller->SourceOf("OnColorFill")->IsPlaying());
    // Completion is due 0.2 s after the trigger, the length of `click`, and comes although Stop
    // was called meanwhile.
    engine.RunForSeconds(0.3);
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace wobblo
