// Every sound the app plays by tag, the two layer switches and the language list, on one screen
// for trying them out.
#include <string>
#include <vector>

#include "app/audio/AudioController.hpp"
#include "app/content/ConfigManager.hpp"
#include "app/content/FileManager.hpp"
#include "app/localization/LocalizationData.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/scenes/Scenes.hpp"
#include "app/templates/SceneAudio.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/ui/BackPressController.hpp"
#include "app/ui/HardwareInputManager.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Template.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo::scenes {

using engine::SceneObject;

namespace {

struct TagButton {
    const char* tag;
    const char* label;
    engine::Color color;
};

// Table order is screen order, filled row by row with three to a row, so the 15 entries make five
// rows.
const std::vector<TagButton>& TagButtons() {
    static const std::vector<TagButton> buttons = {
        {"OnClick", "Click", Palette::Sky},          {"OnArrow", "Heart", Palette::Coral},
        {"OnColorFill", "Fill", Palette::Grass},     {"OnErase", "Erase", Palette::Orange},
        {"OnDraw", "Draw", Palette::Grape},          {"achievement", "Finished!", Palette::Sun},
        {"callthegrownupstohelp", "Grown-up", Palette::Ocean}, {"OnSuccess", "Well done", Palette::Grass},
        {"awesome", "Awesome", Palette::Coral},      {"goodjob", "Good job", Palette::Sky},
        {"congratulations", "Congrats", Palette::Grape}, {"fantastic", "Fantastic", Palette::Orange},
        {"excellent", "Excellent", Palette::Ocean},  {"brilliant", "Brilliant", Palette::Grass},
        {"Music", "Music", Palette::DeepSky},
    };
    return buttons;
}

// A layer switch: shows the layer's state and flips it, then rebuilds every controller through
// the voice-over fetch, as the settings screen does.
void AddLayerSwitch(SceneObject* canvas, EAudioLayer layer, engine::Vector2 at) {
    // An owned string, because the listener below keeps using the name long after this function
    // has returned.
    const std::string name(AudioLayerName(layer));
    engine::Button* button = AddButton(canvas, name + "Switch", "", Palette::Grass, {420, 130});
    Centre(&button->GetSceneObject(), at, {420, 130});
    engine::Text* label = AddLabel(&button->GetSceneObject(), "Label", "", Metrics::ButtonText, Palette::White);
    label->bold = true;
    // The label covers the button's face; as a raycast target it could take the tap meant for the
    // button.
    label->raycastTarget = false;
    Stretch(&label->GetSceneObject(), 8);
    engine::Ref<engine::Text> labelRef(label);
    engine::Ref<engine::Image> face(button->GetSceneObject().GetComponent<engine::Image>());
    // Reads the switch from the save record on each call and keeps no copy of its own, so the tap
    // handler just changes the record and calls this again. It runs once now for the first
    // display, and the references are tested because the handler may outlive what they point to.
    auto show = [labelRef, face, name, layer] {
        const auto& toggles = LocalDataManager::SaveData().AudioLayerToggle;
        // A layer with no entry counts as on; the tap handler follows the same rule.
        const bool on = toggles.find(layer) == toggles.end() || toggles.at(layer);
        if (labelRef) labelRef->SetText(name + (on ? ": on" : ": off"));
        if (face) face->color = on ? Palette::Grass : Palette::Coral;
    };
    show();
    button->onClick.AddListener([show, layer] {
        auto& toggles = LocalDataManager::SaveData().AudioLayerToggle;
        // A missing entry means on, so its first flip stores false. The right side of an
        // assignment is evaluated first, so the lookup is done before toggles[layer] can insert an
        // entry that would make the layer look present.
        toggles[layer] = toggles.find(layer) != toggles.end() ? !toggles.at(layer) : false;
        // The new state is stored before the fetch is started, and with three null callbacks
        // nothing here waits for the fetch to end.
        LocalDataManager::Save();
        show();
        ConfigManager::Instance().FetchLocalizedAudio(nullptr, nullptr, nullptr);
    });
}

// On a fresh data folder this scene comes before any start-up has fetched the content's
// documents: it fetches them once it runs, as the splash does, and the language list fills in
// once the table is here.
class FetchContentWhenMissing : public engine::Component {
protected:
    void Start() override {
        if (!LocalDataManager::GetConfig<GameData::LocalizationData>("LocalizationData")) ConfigManager::Instance().FetchVersion();
    }
};

}  // namespace

void RegisterAudioExamplesScene() {
    engine::SceneManager::RegisterScene("AudioExamples", [](engine::Scene&) {
        // The stored tables (texts, languages) are found through the file manager's cache; this
        // scene may be the first of a run.
        FileManager::Instance();
        std::vector<AudioComponent> sounds = CommonSounds();
        AudioComponent music = BackgroundMusic(BuiltInMusic("ColoringMusic"), 0.5f);
        music.PlayOnAwake = false;
        sounds.push_back(music);
        engine::Ref<AudioController> audio(AddSceneAudio(std::move(sounds)));

        SceneObject* canvas = SceneObject::Create("AudioCanvas");
        MakeCanvas(*canvas, 0);
        Stretch(&AddBox(canvas, "Background", Palette::Cream, 0)->GetSceneObject());
        engine::Text* title = AddLabel(canvas, "Title", "Sounds and voices", Metrics::TitleText, Palette::Grape);
        title->bold = true;
        Place(&title->GetSceneObject(), {0.5f, 1}, {0.5f, 1}, {0, -90}, {1600, 140});
        HardwareInputManager::Instance();
        canvas->AddComponent<BackPressController>();

        int index = 0;
        for (const TagButton& entry : TagButtons()) {
            engine::Button* button = AddButton(canvas, entry.tag, entry.label, entry.color, {320, 110});
            const float x = -770 + static_cast<float>(index % 3) * 345;
            const float y = 270 - static_cast<float>(index / 3) * 130;
            Centre(&button->GetSceneObject(), {x, y}, {320, 110});
            const std::string tag = entry.tag;
            // A second tap on a looping sound stops it, as lifting the finger does when colouring.
            button->onClick.AddListener([audio, tag] {
                if (!audio) return;
                engine::AudioSource* source = audio->SourceOf(tag);
                if (source != nullptr && source->GetLoop() && source->IsPlaying()) audio->StopAudio(tag);
                else audio->TriggerAudio(tag);
            });
            ++index;
        }
        AddLayerSwitch(canvas, EAudioLayer::Sound, {-655, -420});
        AddLayerSwitch(canvas, EAudioLayer::Music, {-195, -420});

        if (const engine::Template* languages = engine::Resources::Load("Panels/LocalizationUI")) {
            SceneObject* panel = languages->Instantiate(canvas);
            Centre(panel, {500, -60}, {760, 820});
        }
        canvas->AddComponent<FetchContentWhenMissing>();
    });
}

}  // namespace wobblo::scenes
