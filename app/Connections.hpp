#pragma once

namespace wobblo {

// Fills the hooks through which one subsystem reaches another's services (the colouring screen's
// sounds, analytics and voice-over; the parental gate in front of links from pushes and ads), so that no subsystem's folder needs to know the other. The
// composition root calls it once per engine run, with the scenes.
void ConnectSubsystems();

}  // namespace wobblo
