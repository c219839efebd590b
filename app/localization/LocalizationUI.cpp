/*
 * Builds the language list from the stored table and switches the save record's language when an
 * entry is tapped. The entry's object name carries the choice from InitLanguages to
 * OnChangeLanguage. A switch writes the record first, because the rebuilt list and the listeners
 * of OnTextsLoaded both read it. The voice-over fetch then ends in one of two callbacks, and the
 * failing one restores the former name.
 */
#include "app/localization/LocalizationUI.hpp"

#include "app/core/ComponentExtensions.hpp"
#include "app/localization/LocalizedText.hpp"
#include "app/persistence/LocalDataManager.hpp"
#include "app/ui/UILoader.hpp"
#include "app/ui/lists/UIScrollable.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo {

void LocalizationUI::Start() {
    InitLanguages();
    engine::Ref<LocalizationUI> self(this);
    LocalizedText::OnTextsLoaded.AddListener(
        [self] {
            // OnChangeLanguage raises this event too, so a list that already has languages ignores
            // it. An empty table counts as read, so it must be dropped before InitLanguages will
            // ask the storage again.
            if (!self || (self->ConfigData && !self->ConfigData->Languages.empty())) return;
            self->ConfigData.reset();
            self->InitLanguages();
        },
        this);
}

void LocalizationUI::OnDestroy() {
    LocalizedText::OnTextsLoaded.RemoveListeners(this);
    UIPanel::OnDestroy();
}

void LocalizationUI::InitLanguages() {
    if (!ConfigData) {
        ConfigData = LocalDataManager::GetConfig<GameData::LocalizationData>("LocalizationData").value_or(GameData::LocalizationData{});
    }
    if (!ContentHolder) return;
    // Entries are named after their language (OnChangeLanguage reads the name), so they are laid
    // straight into the list's content rather than as recycled cells named by index.
    engine::RectTransform* content = ContentHolder->GetScrollRect().content.Get();
    if (content == nullptr) return;
    // This method runs again after each change, so the old entries go first or every language
    // would be listed twice.
    ComponentExtensions::DestroyChildren(&content->GetSceneObject());
    engine::Ref<LocalizationUI> self(this);
    for (const std::string& language : ConfigData->Languages) {
        engine::SceneObject* entry = ComponentExtensions::AddChild(&content->GetSceneObject(), &LanguageTemplate);
        if (entry == nullptr) return;
        if (auto* text = entry->GetComponentInChildren<engine::Text>()) text->SetText(ContentText(language));
        entry->SetName(language);
        if (auto* image = entry->GetComponent<engine::Image>()) {
            image->color = language == LocalDataManager::SaveData().CurrentLanguage ? Highlight : Grey;
        }
        if (auto* button = entry->GetComponent<engine::Button>()) {
            engine::Ref<engine::SceneObject> ref(entry);
            button->onClick.AddListener([self, ref] {
                if (self && ref) self->OnChangeLanguage(ref.Get());
            });
        }
    }
}

void LocalizationUI::OnChangeLanguage(engine::SceneObject* go) {
    if (go == nullptr) return;
    LocalSaveData& save = LocalDataManager::SaveData();
    // A copy, since the record is overwritten below and the failure callback needs the old name
    // later.
    const std::string backup = save.CurrentLanguage;
    if (go->GetName() != save.CurrentLanguage) {
        save.CurrentLanguage = go->GetName();
        InitLanguages();
        LocalizedText::OnTextsLoaded.Invoke();
        if (ConfigData && !ConfigData->LocalizationAudioBindings.empty() && FetchLocalizedAudio) {
            UILoader::StartShared();
            engine::Ref<LocalizationUI> self(this);
            FetchLocalizedAudio(
                [self] {
                    // The loader is shared, so it is stopped before looking whether the panel
                    // still exists; otherwise a closed panel would leave it running.
                    UILoader::ForceStopShared();
                    if (self) self->InitLanguages();
                },
                [self, backup] {
                    UILoader::ForceStopShared();
                    // The language goes back even when the panel has closed meanwhile, and is
                    // saved, so the next start does not show texts without their voice.
                    LocalDataManager::SaveData().CurrentLanguage = backup;
                    LocalDataManager::Save();
                    if (self) self->InitLanguages();
                    LocalizedText::OnTextsLoaded.Invoke();
                });
        }
    }
    // Does not wait for a fetch still under way: the new language is stored now, and a later
    // failure stores the old one over it.
    LocalDataManager::Save();
}

}  // namespace wobblo
