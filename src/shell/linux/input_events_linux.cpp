/*
 * Wraps an input thread's news in an SDL user event, queued for the window's thread.
 */
#include "shell/linux/input_events_linux.h"

namespace velmorov {

void PushInputEvent(uint32_t type, InputEventCode code, uintptr_t first, uintptr_t second) {
  // Zeroed, so unset fields read as zero.
  SDL_Event event{};
  event.user.type = type;
  event.user.code = code;
  event.user.data1 = reinterpret_cast<void*>(first);
  event.user.data2 = reinterpret_cast<void*>(second);
  SDL_PushEvent(&event);
}

}  // namespace velmorov
