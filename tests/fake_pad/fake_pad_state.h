// The state of four fake XInput pads, which a test writes and the test-only
// xinput1_4.dll reads, shared through a named file mapping.
#pragma once

#include <windows.h>
#include <xinput.h>

#include <cstdint>

namespace velmorov::fake_pad {

inline constexpr wchar_t kMappingName[] = L"Local\\Velmorov.FakePad";
inline constexpr DWORD kPads = XUSER_MAX_COUNT;

struct State {
  volatile LONG connected;  // a bit per pad
  volatile LONG reads;      // XInputGetState calls, whichever pad they asked for
  XINPUT_STATE pads[kPads];
};

}  // namespace velmorov::fake_pad
