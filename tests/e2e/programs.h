// Where the programs under test are; the build passes their paths.
#pragma once

#include <string>

namespace velmorov::e2e {

inline std::wstring VelmorovExe() { return L"" VELMOROV_EXE; }
inline std::wstring StandInExe() { return L"" VELMOROV_STANDIN_EXE; }

}  // namespace velmorov::e2e
