#pragma once

#include <functional>
#include <optional>

#include "app/localization/LocalizationData.hpp"
#include "app/ui/UIPanel.hpp"
#include "engine/core/Template.hpp"

namespace engine {
class SceneObject;
}

namespace wobblo {

// The language list: one big button per language of the table, the current one highlighted. A
// tap switches the texts at once and fetches the voice-over of the new language behind the
// loader; when that fails, the old language comes back. A list opened before any table has
// arrived fills in when one does.
class LocalizationUI : public UIPanel {
public:
    static constexpr engine::Color Highlight{0x0F / 255.0f, 0xD1 / 255.0f, 0xAF / 255.0f, 1.0f};
    static constexpr engine::Color Grey{0.5f, 0.5f, 0.5f, 1.0f};

    // One entry: a button with an image and, among its children, a text.
    engine::Template LanguageTemplate;
    // The table listed, read once when first needed.
    std::optional<GameData::LocalizationData> ConfigData;

    // The voice-over fetch of the current language, set by the composition root (the configuration
    // fetch owns it); unset, a change of language only changes the texts.
    static inline std::function<void(std::function<void()> onSuccess, std::function<void()> onFail)> FetchLocalizedAudio;

    void InitLanguages();
    // `go` is an entry, named after its language.
    void OnChangeLanguage(engine::SceneObject* go);

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace wobblo
