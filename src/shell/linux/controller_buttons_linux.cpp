/*
 * Turns an SDL game controller's state into the trainer's PadButtons. ReadController samples each
 * SDL button into a bit mask and also reads both trigger axes. FromController then maps the face,
 * shoulder, stick, back, start and d-pad buttons to XInput bits and the four paddles to
 * FromPaddles bits. It scales the triggers to bytes and passes them with the previous reading to
 * FromXInput.
 */
#include "shell/linux/controller_buttons_linux.h"

#include <iterator>

namespace velmorov {

namespace {

// SDL's buttons and the XINPUT_GAMEPAD_* bit of the same place on the pad.
struct SharedButton {
  SDL_GameControllerButton button;
  uint16_t xinput;
};
constexpr SharedButton kSharedButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, 0x1000},
    {SDL_CONTROLLER_BUTTON_B, 0x2000},
    {SDL_CONTROLLER_BUTTON_X, 0x4000},
    {SDL_CONTROLLER_BUTTON_Y, 0x8000},
    {SDL_CONTROLLER_BUTTON_BACK, 0x0020},
    {SDL_CONTROLLER_BUTTON_START, 0x0010},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0x0040},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0x0080},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x0100},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x0200},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x0001},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x0002},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x0004},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x0008},
};
// In FromPaddles' order: R4, L4, R5, L5.
constexpr SDL_GameControllerButton kPaddleButtons[] = {SDL_CONTROLLER_BUTTON_PADDLE1, SDL_CONTROLLER_BUTTON_PADDLE2,
                                                 SDL_CONTROLLER_BUTTON_PADDLE3, SDL_CONTROLLER_BUTTON_PADDLE4};
// Keeps the paddle table and kPaddles in step, so FromController's loop stays inside the table.
static_assert(std::size(kPaddleButtons) == kPaddles);

// Bit positions are SDL_GameControllerButton values, matching the bit per button that
// ReadController sets.
constexpr bool Holds(uint32_t buttons, SDL_GameControllerButton button) { return buttons & (1u << button); }

// SDL's trigger range down to XInput's 0 to 255.
uint8_t TriggerByte(int16_t value) { return static_cast<uint8_t>(value < 0 ? 0 : value >> 7); }

}  // namespace

ControllerReading ReadController(SDL_GameController* controller) {
  ControllerReading reading;
  // Guide, misc and touchpad buttons are read as well; FromController never looks at their bits.
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
    if (SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button))) {
      reading.buttons |= 1u << button;
    }
  }
  // Stored raw; TriggerByte scales them only when FromController maps them.
  reading.leftTrigger = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  reading.rightTrigger = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  return reading;
}

PadButtons FromController(const ControllerReading& reading, PadButtons before) {
  uint16_t xinput = 0;
  for (const SharedButton& shared : kSharedButtons) {
    if (Holds(reading.buttons, shared.button)) xinput |= shared.xinput;
  }
  uint8_t paddles = 0;
  for (size_t paddle = 0; paddle < kPaddles; ++paddle) {
    if (Holds(reading.buttons, kPaddleButtons[paddle])) paddles |= static_cast<uint8_t>(1u << paddle);
  }
  // TriggerByte shifts right by 7 and clamps negatives to 0: 32767 becomes 255 and 16384 becomes
  // 128. before goes only to FromXInput, and the paddle bits are ORed on afterwards.
  return FromXInput(xinput, TriggerByte(reading.leftTrigger), TriggerByte(reading.rightTrigger), before) |
         FromPaddles(paddles);
}

}  // namespace velmorov
