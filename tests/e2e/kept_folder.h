// The trainer's kept keys in the wine prefix: %APPDATA%\Velmorov, as the
// system names the roaming folder for the trainer and the tests alike.
#pragma once

#include <filesystem>

namespace velmorov::e2e {

std::filesystem::path KeptFolder();
inline std::filesystem::path KeptFile() { return KeptFolder() / L"keys.txt"; }

// Removes the folder with all in it: each test starts with nothing kept, and
// leaves nothing for the next.
void ForgetKept();

}  // namespace velmorov::e2e
