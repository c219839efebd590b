#pragma once

namespace wobblo::scenes {

// Registers every template object of the app with the running engine's resources.
void RegisterTemplates();

void RegisterPopUpBoxTemplate();
void RegisterToastTemplate();
void RegisterLoaderTemplates();

}  // namespace wobblo::scenes
