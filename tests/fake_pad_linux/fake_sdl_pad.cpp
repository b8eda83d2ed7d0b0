// A library that a test preloads into a program using SDL: whenever SDL's
// joystick subsystem starts, it attaches SDL's virtual game controllers, one
// for each pad the shared state has plugged in, and each time SDL reads one
// it hands over the buttons and axes the state holds. Nothing happens where
// the state's variable is unset.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string>

#include "fake_pad_state.h"

namespace {

using velmorov::fake_pad::kAxes;
using velmorov::fake_pad::kPads;
using velmorov::fake_pad::State;

// The state in the file the variable names now, mapped again when the
// name changes, so that each test of a program can bring its own.
State* SharedState() {
  static std::string mappedPath;
  static State* state = nullptr;
  const char* path = std::getenv(velmorov::fake_pad::kStateVariable);
  if (!path) return nullptr;
  if (state && mappedPath == path) return state;
  if (state) munmap(state, sizeof(State));
  state = nullptr;
  mappedPath = path;
  const int file = open(path, O_RDWR);
  if (file < 0) return nullptr;
  void* view = mmap(nullptr, sizeof(State), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
  close(file);
  if (view != MAP_FAILED) state = static_cast<State*>(view);
  return state;
}

template <typename Function>
Function Real(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The state and instance ids of the attached pads, for the read callback.
State* attachedState = nullptr;
std::array<SDL_JoystickID, kPads> attachedIds{};

void SDLCALL UpdatePad(void* userdata) {
  State* state = attachedState;
  const auto pad = reinterpret_cast<uintptr_t>(userdata);
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(attachedIds[pad]);
  if (!state || !joystick) return;
  const uint32_t buttons = state->pads[pad].buttons.load();
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
    SDL_JoystickSetVirtualButton(joystick, button, (buttons >> button) & 1 ? SDL_PRESSED : SDL_RELEASED);
  }
  for (int axis = 0; axis < kAxes; ++axis) SDL_JoystickSetVirtualAxis(joystick, axis, state->pads[pad].axes[axis]);
  state->reads.fetch_add(1);
}

// As a pad of the standard layout, paddles included, every button and axis
// in SDL's own order.
void AttachPads(State& state) {
  attachedState = &state;
  state.starts.fetch_add(1);
  uint32_t attached = 0;
  for (uintptr_t pad = 0; pad < kPads; ++pad) {
    if (!(state.connected.load() & (1u << pad))) continue;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Velmorov test pad";
    desc.userdata = reinterpret_cast<void*>(pad);
    desc.Update = UpdatePad;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0) continue;
    attachedIds[pad] = SDL_JoystickGetDeviceInstanceID(device);
    ++attached;
  }
  state.attached.store(attached);
}

}  // namespace

// SDL's virtual joysticks go with its joystick subsystem.
extern "C" DECLSPEC int SDLCALL SDL_InitSubSystem(Uint32 flags) {
  const bool wasUp = SDL_WasInit(SDL_INIT_JOYSTICK) != 0;
  const int result = Real<int (*)(Uint32)>("SDL_InitSubSystem")(flags);
  if (State* state = SharedState(); state && result == 0 && !wasUp && SDL_WasInit(SDL_INIT_JOYSTICK)) {
    AttachPads(*state);
  }
  return result;
}

extern "C" DECLSPEC int SDLCALL SDL_Init(Uint32 flags) { return SDL_InitSubSystem(flags); }

extern "C" DECLSPEC void SDLCALL SDL_QuitSubSystem(Uint32 flags) {
  Real<void (*)(Uint32)>("SDL_QuitSubSystem")(flags);
  if (State* state = SharedState(); state && !SDL_WasInit(SDL_INIT_JOYSTICK)) state->attached.store(0);
}
