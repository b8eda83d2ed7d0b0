// A test-only xinput1_4.dll: XInputGetState reports the pads a test wrote
// into the shared state, and no pad while no test has made it.
#include "fake_pad_state.h"

namespace {

using velmorov::fake_pad::State;

// Mapped once found; the test keeps the mapping for the trainer's life.
State* SharedState() {
  static State* state = nullptr;
  if (state) return state;
  const HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE | FILE_MAP_READ, FALSE, velmorov::fake_pad::kMappingName);
  if (!mapping) return nullptr;
  state = static_cast<State*>(MapViewOfFile(mapping, FILE_MAP_WRITE | FILE_MAP_READ, 0, 0, sizeof(State)));
  CloseHandle(mapping);  // the view keeps the mapping
  return state;
}

}  // namespace

extern "C" DWORD WINAPI XInputGetState(DWORD pad, XINPUT_STATE* out) {
  State* state = SharedState();
  if (!state || !out) return ERROR_DEVICE_NOT_CONNECTED;
  InterlockedIncrement(&state->reads);
  if (pad >= velmorov::fake_pad::kPads || !(state->connected & (1 << pad))) return ERROR_DEVICE_NOT_CONNECTED;
  MemoryBarrier();
  *out = state->pads[pad];
  return ERROR_SUCCESS;
}
