// The testers' debug options panel: the options of SROptions by category, then the remote configuration's
// console variables by category, each edited in place (a change applies at once), actions as buttons. It
// hands itself to the engine's debug layer when the program starts, so a build that links this module has
// the panel (F1, the backquote key or a three-finger tap) and a build without it has none.
#pragma once

namespace Classes::Debug {

// Builds the panel's window for this frame (between ImGui's NewFrame and Render).
void DrawDebugOptionsPanel();

}  // namespace Classes::Debug
