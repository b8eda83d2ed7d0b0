// Where the trainer under test is; the build passes its path. (The stand-in
// is found by the helper the Windows tests share.)
#pragma once

#include <string>

namespace velmorov::e2e {

inline std::wstring VelmorovExe() { return L"" VELMOROV_EXE; }

}  // namespace velmorov::e2e
