// The two ways Windows reads pads, loaded at run time from the system folder:
// XInput (xinput1_4.dll, else xinput9_1_0.dll) for XInput pads, and the older
// joystick interface of winmm.dll for pads that only it sees. Loaded once;
// reading is safe from any thread.
#pragma once

#include <windows.h>
#include <mmsystem.h>
#include <xinput.h>

#include <optional>

#include "actions/pad_buttons.h"
#include "shell/win/system_library_win.h"

namespace velmorov {

class PadInterfaces {
 public:
  PadInterfaces();

  // False when neither interface loaded: no combo can be recorded or fired.
  bool Available() const { return getState_ || getPosition_; }

  // The buttons the pad holds; nullopt where no pad answers. before: what
  // it held at the reading before, which its triggers go by.
  std::optional<PadButtons> ReadXInput(DWORD pad, PadButtons before) const;
  // hasHat: the joystick's hat is read, which one without a hat would
  // report as pointing somewhere.
  std::optional<PadButtons> ReadJoystick(UINT joystick, bool hasHat) const;
  bool JoystickHasHat(UINT joystick) const;
  // How many joysticks the system has room for, at most kJoystickPads.
  UINT JoystickCount() const;

 private:
  using GetStateFn = DWORD(WINAPI*)(DWORD, XINPUT_STATE*);
  using GetPositionFn = MMRESULT(WINAPI*)(UINT, JOYINFOEX*);
  using GetCapabilitiesFn = MMRESULT(WINAPI*)(UINT_PTR, JOYCAPSW*, UINT);
  using CountFn = UINT(WINAPI*)();

  SystemLibrary xinput_;
  SystemLibrary winmm_;
  GetStateFn getState_;
  GetPositionFn getPosition_;
  GetCapabilitiesFn getCapabilities_;
  CountFn count_;
};

}  // namespace velmorov
