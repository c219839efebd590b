#pragma once

namespace wobblo {

// The composition root's one list of what the program is made of: every template object and every
// scene. Adding a screen means adding its registration here, and nowhere else.
void RegisterTemplates();
void RegisterScenes();

// Templates first: scene builders copy templates as they run. Then the subsystems are connected.
void RegisterAll();

}  // namespace wobblo
