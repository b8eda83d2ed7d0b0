// The user event by which the input threads hand their news to the window's
// thread, where it is acted on in turn with clicks: one event type, taken
// from SDL once, and a code for each kind of news.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace velmorov {

enum InputEventCode : Sint32 {
  kComboFired = 1,  // data1: the combo's id
  kComboRecorded,   // data1: the Recording it ended with; data2: the buttons
  kKeyFired,        // data1: the key's id
  kPadChanged,      // nothing: frames are drawn, in which ImGui reads the pad
  kPadsSeen,        // data1: whether any pad is seen now; sent when it changes
  kSubsystemAnswered,  // data1: the Subsystem whose start succeeded or failed, unlike the last time
  kPadFocus,        // data1: 1 while gamescope gives the trainer's window the focus, else 0
};

// Pushes the event; SDL_PushEvent may be called from any thread.
void PushInputEvent(uint32_t type, InputEventCode code, uintptr_t first, uintptr_t second = 0);

}  // namespace velmorov
