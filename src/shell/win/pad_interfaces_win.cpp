/*
 * Loads XInput and the winmm joystick functions at run time and turns each interface's raw state
 * into PadButtons. A function that is not found stays null. Reads then return nullopt and the
 * joystick count is zero, so a missing library only means no pads of that kind.
 */
#include "shell/win/pad_interfaces_win.h"

#include <algorithm>

namespace velmorov {

// xinput1_4.dll comes with Windows 8 and later; Windows 7 has the older
// xinput9_1_0.dll, which reads the same pads.
PadInterfaces::PadInterfaces()
    : xinput_({L"xinput1_4.dll", L"xinput9_1_0.dll"}), winmm_(L"winmm.dll"), getState_(xinput_.Find<GetStateFn>("XInputGetState")),
      getPosition_(winmm_.Find<GetPositionFn>("joyGetPosEx")),
      getCapabilities_(winmm_.Find<GetCapabilitiesFn>("joyGetDevCapsW")),
      count_(winmm_.Find<CountFn>("joyGetNumDevs")) {
  // joyGetPosEx is used only together with the capability and count calls, so lacking either turns
  // the whole joystick path off.
  if (!getCapabilities_ || !count_) getPosition_ = nullptr;
}

std::optional<PadButtons> PadInterfaces::ReadXInput(DWORD pad, PadButtons before) const {
  XINPUT_STATE state{};
  if (!getState_ || getState_(pad, &state) != ERROR_SUCCESS) return std::nullopt;
  const XINPUT_GAMEPAD& gamepad = state.Gamepad;
  return FromXInput(gamepad.wButtons, gamepad.bLeftTrigger, gamepad.bRightTrigger, before);
}

std::optional<PadButtons> PadInterfaces::ReadJoystick(UINT joystick, bool hasHat) const {
  JOYINFOEX position{};
  position.dwSize = sizeof(position);
  position.dwFlags = JOY_RETURNBUTTONS | (hasHat ? JOY_RETURNPOVCTS : 0);
  if (!getPosition_ || getPosition_(joystick, &position) != JOYERR_NOERROR) return std::nullopt;
  return FromJoystick(position.dwButtons, hasHat ? position.dwPOV : kHatCentred);
}

bool PadInterfaces::JoystickHasHat(UINT joystick) const {
  JOYCAPSW capabilities{};
  return getCapabilities_ && getCapabilities_(joystick, &capabilities, sizeof(capabilities)) == JOYERR_NOERROR &&
         (capabilities.wCaps & JOYCAPS_HASPOV);
}

UINT PadInterfaces::JoystickCount() const {
  // count_ is called only when getPosition_ survived the constructor's check, which means count_
  // was found.
  return getPosition_ ? std::min<UINT>(count_(), kJoystickPads) : 0;
}

}  // namespace velmorov
