#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace wobblo::scenes {

// Each scene registers itself under its name; app/Registration.cpp lists them all.

// Puts the start-up sequence on the splash scene's root object and gives the call that begins it
// once the splash intro has ended. The start-up sits at the composition root, above the scenes.
using StartUpHook = std::function<std::function<void()>(engine::SceneObject& root)>;

// "Splash" (the start-up) and "MainMenu" (the catalogue).
void RegisterStartScenes(StartUpHook addStartUp);

// Example scenes that show the toolkit and the overlays at work.
void RegisterWidgetGalleryScene();
void RegisterOverlayExamplesScene();
// "KitExample": a page of the sample content on the painting canvas, with tools and colours.
void RegisterKitExampleScene();
// "BindingExamples": members of widgets kept in step by bindings configured in the scene.
void RegisterBindingExamplesScene();
// "WobbloColoring": the colouring screen of the page the catalogue opened; "SelfieCamera": the
// same over a live camera picture.
void RegisterColoringScene();
// "MyPictures": every picture the child has coloured, to watch again or colour on.
void RegisterMyPicturesScene();
// "AudioExamples": a button for every sound tag, the sound and music switches and the language list.
void RegisterAudioExamplesScene();

// "AdExamples": every ad network's interstitial, video and banner, with what each has loaded.
void RegisterAdExamplesScene();

// The ad managers' object with the adapters named by the setting "ad_networks", in that order
// (their priority); once per run, later calls give the object made first.
engine::SceneObject* AddAdNetworks();
std::vector<std::string> AdNetworkNames();
// "ParentalGateExamples" (both locks and the rating prompt) and "FeedbackExamples" (the form).
void RegisterParentExamplesScenes();
// "FinishExamples": the finish screen with 0 to 3 stars, the effects by tag and the flash.
void RegisterFinishExamplesScene();

}  // namespace wobblo::scenes
