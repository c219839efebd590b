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
// "WobbloColoring": the colouring screen of the page the catalogue opened; "SelfieCamera": the
// same over a live camera picture.
void RegisterColouringScene();
// "FinishExamples": the finish screen with 0 to 3 stars, the effects by tag and the flash.
void RegisterFinishExamplesScene();

}  // namespace wobblo::scenes
