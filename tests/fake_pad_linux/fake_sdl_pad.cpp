// A library that a test preloads into a program using SDL: whenever SDL's
// joystick subsystem starts, it attaches SDL's virtual game controllers, one
// for each pad the shared state has plugged in (two for a Steam Deck), and
// each time SDL reads one it hands over the buttons and axes the state
// holds. Nothing happens where the state's variable is unset.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fake_pad_state.h"

namespace {

using velmorov::fake_pad::kAxes;
using velmorov::fake_pad::kPads;
using velmorov::fake_pad::PadState;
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

constexpr uint32_t kEveryButton = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
// The Xbox 360 pad's buttons: A to the d-pad, no paddles, no touchpad.
constexpr uint32_t kXbox360Buttons = (1u << (SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1)) - 1;

// A device SDL is shown, fed from one pad of the state.
struct DeviceKind {
  const char* name;
  uint16_t vendor, product;
  uint32_t buttons;  // the buttons it has
  bool lags;         // reports each change the state's lag late
};
constexpr DeviceKind kTestPad{"Velmorov test pad", 0, 0, kEveryButton, false};
constexpr DeviceKind kDeckControls{"Steam Deck", 0x28DE, 0x1205, kEveryButton, false};
constexpr DeviceKind kSteamVirtualPad{"Steam Virtual Gamepad", 0x28DE, 0x11FF, kXbox360Buttons, true};

struct Attached {
  const DeviceKind* kind;
  uint32_t pad;
  SDL_JoystickID id;
};

// The state and the attached devices, for the read callback.
State* attachedState = nullptr;
std::array<Attached, kPads + 1> attached{};

int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

uint32_t ButtonsNow(const State& state, const PadState& pad, bool lags) {
  const uint32_t buttons = pad.buttons.load();
  if (!lags) return buttons;
  const int64_t lagNs = int64_t{state.deckLagMs.load()} * 1'000'000;
  return MonotonicNs() - pad.changedAtNs.load() < lagNs ? pad.previousButtons.load() : buttons;
}

void SDLCALL UpdateDevice(void* userdata) {
  State* state = attachedState;
  const Attached& device = attached[reinterpret_cast<uintptr_t>(userdata)];
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(device.id);
  if (!state || !joystick) return;
  const PadState& pad = state->pads[device.pad];
  const uint32_t buttons = ButtonsNow(*state, pad, device.kind->lags) & device.kind->buttons;
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
    SDL_JoystickSetVirtualButton(joystick, button, (buttons >> button) & 1 ? SDL_PRESSED : SDL_RELEASED);
  }
  for (int axis = 0; axis < kAxes; ++axis) SDL_JoystickSetVirtualAxis(joystick, axis, pad.axes[axis]);
  state->reads.fetch_add(1);
}

// Whether "0xVVVV/0xPPPP" stands in the hint's comma-separated list.
bool Listed(const char* hint, const DeviceKind& kind) {
  const char* list = SDL_GetHint(hint);
  if (!list) return false;
  char entry[16];
  std::snprintf(entry, sizeof entry, "0x%04x/0x%04x", kind.vendor, kind.product);
  return strcasestr(list, entry) != nullptr;
}

bool ListEmpty(const char* hint) {
  const char* list = SDL_GetHint(hint);
  return !list || !*list;
}

// What SDL 2.30.9 and later decide for the devices their own drivers find:
// Steam's virtual pad is hidden unless allowed, and then never ignored; the
// Deck's controls need the HIDAPI driver for them; either is ignored where
// the lists say so.
bool Shown(const DeviceKind& kind) {
  if (&kind == &kTestPad) return true;
  if (&kind == &kSteamVirtualPad) return SDL_GetHintBoolean("SDL_GAMECONTROLLER_ALLOW_STEAM_VIRTUAL_GAMEPAD", SDL_FALSE);
  const bool hidapi = SDL_GetHintBoolean(SDL_HINT_JOYSTICK_HIDAPI, SDL_TRUE);
  if (!SDL_GetHintBoolean("SDL_JOYSTICK_HIDAPI_STEAMDECK", hidapi ? SDL_TRUE : SDL_FALSE)) return false;
  if (!ListEmpty(SDL_HINT_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT)) {
    return Listed(SDL_HINT_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT, kind);
  }
  return !Listed(SDL_HINT_GAMECONTROLLER_IGNORE_DEVICES, kind);
}

// As a pad of the standard layout, every button and axis in SDL's own
// order; a device without a button never reports it.
void Attach(State& state, const DeviceKind& kind, uint32_t pad, uintptr_t& count) {
  if (count == attached.size() || !Shown(kind)) return;
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.vendor_id = kind.vendor;
  desc.product_id = kind.product;
  desc.button_mask = kind.buttons;
  desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
  desc.name = kind.name;
  desc.userdata = reinterpret_cast<void*>(count);
  desc.Update = UpdateDevice;
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  if (device < 0) return;
  attached[count] = {&kind, pad, SDL_JoystickGetDeviceInstanceID(device)};
  ++count;
  state.attached.store(static_cast<uint32_t>(count));
}

void AttachPads(State& state) {
  attachedState = &state;
  state.starts.fetch_add(1);
  state.attached.store(0);
  uintptr_t count = 0;
  for (uint32_t pad = 0; pad < kPads; ++pad) {
    if (pad == 0 && state.deck.load()) {
      Attach(state, kDeckControls, pad, count);
      Attach(state, kSteamVirtualPad, pad, count);
    } else if (state.connected.load() & (1u << pad)) {
      Attach(state, kTestPad, pad, count);
    }
  }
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
