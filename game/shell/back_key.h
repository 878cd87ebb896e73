#pragma once
// What the back key (Escape on a desktop, the back button on a phone) does, in one place:
// it closes the topmost thing open (the quit question, the log viewer, a panel or menu through
// its own close button; the result panel through its OK), pauses a running stage and resumes it from the pause menu,
// and on the title or the stage map with nothing open asks "Quit?". Nothing happens while a scene change is under way.
// The window's close button is not the back key: it quits at once. Cost: a few name lookups per press.
namespace engine {
class World;
}

namespace game {

void PressBackKey(engine::World& world);
// The gamepad's Start: pauses a running stage as its pause button does, and on the pause menu
// goes back as the back key does (so it resumes). Anywhere else nothing.
void PressPauseKey(engine::World& world);

}  // namespace game
