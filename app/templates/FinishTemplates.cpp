/*
 * Registers the builder for the finish screen, which creates the whole hierarchy in code and adds
 * the FinishUI component only once its pieces exist. While building, it gathers the balloons and
 * stars into lists and keeps pointers to the button, the groups and the confetti holder, then
 * hands them over through public fields. The builder is layout and wiring only: it attaches no
 * click listener and starts no animation.
 */
#include "app/colouring/FinishUI.hpp"
#include "app/scenes/ColouringWidgets.hpp"
#include "app/templates/SceneKit.hpp"
#include "app/templates/Templates.hpp"
#include "engine/core/Template.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

namespace wobblo::scenes {

using engine::Color;
using engine::SceneObject;

// The finish screen: a dimmed screen with a sunny card, a ribbon banner, three stars and OK.
void RegisterFinishTemplate() {
    engine::Resources::Register("FinishUI/FinishUI", engine::Template("FinishUI", [](SceneObject& root) {
        MakeCanvas(root, 1000);
        engine::Image* dim = AddBox(&root, "Dim", Palette::Dim, 0);
        Stretch(&dim->GetSceneObject());
        auto* panelGroup = root.AddComponent<engine::CanvasGroup>();

        SceneObject* decor = AddUiObject(&root, "Decor");
        Stretch(decor);
        std::vector<engine::Ref<engine::Image>> decorImages;
        // Positions are offsets for each balloon, in mirrored pairs around x = 0, and the loop
        // below keeps this order in decorImages.
        const std::pair<engine::Vector2, Color> spots[] = {
            {{-640, 300}, Palette::Coral}, {{640, 300}, Palette::Sky},  {{-700, -260}, Palette::Grass},
            {{700, -260}, Palette::Grape}, {{-420, -420}, Palette::Sun}, {{420, -420}, Palette::Orange}};
        for (const auto& [where, colour] : spots) {
            engine::Image* dot = AddDisc(decor, "Balloon", colour, 150);
            dot->GetSceneObject().GetComponent<engine::RectTransform>()->anchoredPosition = where;
            dot->raycastTarget = false;
            decorImages.emplace_back(dot);
        }

        engine::Image* card = AddBox(&root, "Card", Palette::Cream, Metrics::BoxRadius);
        // The card covers y from -360 to 280 and the banner y from 205 to 395, so the ribbon
        // overlaps the card's top edge by 75 units and, being 100 wider, sticks out 50 on either
        // side. Move one and the other has to follow.
        Centre(&card->GetSceneObject(), {0, -40}, {1000, 640});
        SceneObject* bannerObject = AddUiObject(&root, "FinishBanner");
        Centre(bannerObject, {0, 300}, {1100, 190});
        auto* banner = bannerObject->AddComponent<engine::CanvasGroup>();
        engine::Image* ribbon = AddBox(bannerObject, "Ribbon", Palette::Coral, 60);
        Stretch(&ribbon->GetSceneObject());
        engine::Text* title = AddLabel(bannerObject, "Title", "Well done!", Metrics::TitleText, Palette::White);
        title->bold = true;
        Stretch(&title->GetSceneObject(), 20);

        SceneObject* stars = AddUiObject(&root, "Stars");
        Centre(stars, {0, 20}, {900, 280});
        std::vector<engine::Ref<engine::Image>> starImages;
        const auto starArt = ToolArt("stamps", "Star");
        for (int i = 0; i < 3; ++i) {
            // The middle star is larger and raised: i = 0 gives x = -290, y = 0, size 210; i = 1
            // gives x = 0, y = 30, size 260; i = 2 gives x = 290, y = 0, size 210.
            engine::Image* star = AddDisc(stars, "Star" + std::to_string(i + 1), Palette::Sun, i == 1 ? 260 : 210);
            // Without the stamp art the plain sun-coloured disc stays, so the screen still shows
            // three marks.
            if (starArt) star->sprite = starArt;
            star->preserveAspect = true;
            star->GetSceneObject().GetComponent<engine::RectTransform>()->anchoredPosition = {(i - 1) * 290.0f,
                                                                                             i == 1 ? 30.0f : 0.0f};
            starImages.emplace_back(star);
        }

        SceneObject* confetti = AddUiObject(&root, "Confetti");
        Stretch(confetti);

        engine::Button* ok = AddButton(&root, "OkButton", "OK", Palette::Grass, {380, 150});
        ok->GetSceneObject().GetComponent<engine::RectTransform>()->anchoredPosition = {0, -260};
        ok->GetSceneObject().AddComponent<engine::CanvasGroup>();

        auto* finish = root.AddComponent<FinishUI>();
        finish->isActiveOnStart = false;
        finish->PanelCanvasGroup = panelGroup;
        finish->OkButton = ok;
        finish->StarImages = starImages;
        finish->DecorImages = decorImages;
        finish->FinishBanner = banner;
        finish->Effect = confetti;
    }));
}

}  // namespace wobblo::scenes
