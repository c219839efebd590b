/*
 * Builds a picture's replay view with its watch and save buttons, and later hands it the recorded
 * steps of a finished picture. AddReplayControls creates the widgets and ties them to one
 * ReplayControls component, which receives both clicks. ShowReplayOnFinish looks that component up
 * under the finish card, so the controls must have been added there first; without a card or
 * controls it returns and changes nothing.
 */
#include "app/templates/ReplayButtons.hpp"

#include "app/colouring/FinishUI.hpp"
#include "app/colouring/ReplayControls.hpp"
#include "app/colouring/ReplayPlayer.hpp"
#include "app/templates/SceneKit.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "kit/CanvasController.hpp"

namespace wobblo::scenes {

// `exportAt` has to lie to the right of `watchAt`, because the distance between their x values
// becomes the width of the progress bar.
ReplayControls* AddReplayControls(engine::SceneObject* parent, engine::SceneObject* area, engine::Vector2 watchAt,
                                  engine::Vector2 exportAt, engine::Vector2 buttonSize) {
    // White paper under the replay, as on the colouring screen; a tap anywhere on it stops it.
    engine::Image* paper = AddBox(area, "ReplayView", Palette::White, Metrics::BoxRadius);
    Stretch(&paper->GetSceneObject());
    auto* player = paper->GetSceneObject().AddComponent<ReplayPlayer>();
    paper->GetSceneObject().SetActive(false);

    auto* controls = parent->AddComponent<ReplayControls>();
    controls->Player = player;
    // Both click handlers copy this Ref and test it before calling, so neither calls through an
    // empty one.
    engine::Ref<ReplayControls> ref(controls);

    engine::Button* watch = AddButton(parent, "ReplayButton", Tagged("ReplayWatch"), Palette::Sky, buttonSize);
    watch->GetSceneObject().GetComponent<engine::RectTransform>()->anchoredPosition = watchAt;
    watch->onClick.AddListener([ref] {
        if (ref) ref->OnClickWatch();
    });
    engine::Button* save = AddButton(parent, "ExportVideoButton", Tagged("ReplaySaveVideo"), Palette::Grape, buttonSize);
    save->GetSceneObject().GetComponent<engine::RectTransform>()->anchoredPosition = exportAt;
    save->onClick.AddListener([ref] {
        if (ref) ref->OnClickExport();
    });
    // Both labels on one line, at the size of the longer one.
    for (engine::Button* button : {watch, save})
        if (auto* label = button->GetSceneObject().GetComponentInChildren<engine::Text>(true)) {
            // AddButton leaves a label at 60 with a floor of 36; the lower floor gives best fit
            // more room to shrink a long translation.
            label->fontSize = 50;
            label->minFontSize = 24;
        }
    controls->WatchButton = watch;
    controls->ExportButton = save;

    engine::Image* track = AddBox(parent, "VideoProgress", Palette::Cream, 14);
    // With buttons 120 high at (-300, 0) and (300, 0), the bar is centred at (0, 90) and is 600
    // wide.
    Centre(&track->GetSceneObject(), (watchAt + exportAt) / 2 + engine::Vector2{0, buttonSize.y / 2 + 30},
           {exportAt.x - watchAt.x, 28});
    track->color = Palette::Ink;
    track->raycastTarget = false;
    engine::Image* fill = AddBox(&track->GetSceneObject(), "Fill", Palette::Grass, 14);
    engine::RectTransform* fillRect = Stretch(&fill->GetSceneObject(), 4);
    // Both x anchors now sit at the left edge, so the fill starts with no share of the track's
    // width.
    fillRect->anchorMax.x = 0;
    fill->raycastTarget = false;
    controls->ProgressBar = &track->GetSceneObject();
    controls->ProgressFill = fillRect;
    track->GetSceneObject().SetActive(false);

    watch->GetSceneObject().SetActive(false);
    save->GetSceneObject().SetActive(false);
    return controls;
}

void ShowReplayOnFinish(kit::CanvasController& canvas) {
    FinishUI* finish = FinishUI::Instance();
    if (finish == nullptr) return;
    auto* controls = finish->GetSceneObject().GetComponentInChildren<ReplayControls>(true);
    if (controls == nullptr) return;
    ReplaySource source;
    // A canvas that is not recording leaves the source empty, and it is still passed on so that it
    // replaces whatever an earlier picture set.
    if (canvas.IsRecording()) source = {canvas.ActivePage(), canvas.Log().Steps()};
    controls->SetSource(std::move(source));
}

}  // namespace wobblo::scenes
