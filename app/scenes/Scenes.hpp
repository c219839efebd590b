#pragma once

namespace wobblo::scenes {

// Each scene registers itself under its name; app/Registration.cpp lists them all.

// "Splash" (the start-up) and "MainMenu" (the catalogue).
void RegisterStartScenes();

// Example scenes that show the toolkit and the overlays at work.
void RegisterWidgetGalleryScene();
void RegisterOverlayExamplesScene();
// "KitExample": a page of the sample content on the painting canvas, with tools and colours.
void RegisterKitExampleScene();
// "BindingExamples": members of widgets kept in step by bindings configured in the scene.
void RegisterBindingExamplesScene();
// "AudioExamples": a button for every sound tag, the sound and music switches and the language list.
void RegisterAudioExamplesScene();
// "ParentalGateExamples" (both locks and the rating prompt) and "FeedbackExamples" (the form).
void RegisterParentExamplesScenes();

}  // namespace wobblo::scenes
