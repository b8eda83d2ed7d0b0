// An emulator's executable as the loader maps it into memory, built byte by
// byte: headers, an export table and the exported variables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmorov::testing {

struct ExecutableContents {
  bool pe32Plus = true;              // PE32+ with 8-byte pointers, or PE32 with 4
  std::vector<std::string> exports;  // names in table order; none: no export table
  uint64_t eememValue = 0;           // what EEmem holds, if exported; a PE32 uses the low 4 bytes
};

// Where the image's parts lie, as offsets in the image, so that a test can
// break one field.
struct ExecutableLayout {
  uint32_t ntHeaders = 0;
  uint32_t optionalHeader = 0;
  uint32_t sizeOfImage = 0;    // the field
  uint32_t exportEntry = 0;    // the export data directory: address, size
  uint32_t exportTable = 0;    // the export directory
  uint32_t functions = 0;      // its three arrays
  uint32_t names = 0;
  uint32_t ordinals = 0;
  uint32_t exportEnd = 0;      // one past the last name's terminator
  uint32_t variables = 0;      // the exported variables, 8 bytes each
};

struct FakeExecutable {
  std::vector<uint8_t> bytes;
  ExecutableLayout at;

  // Overwrites width bytes at offset with value, little-endian.
  void Patch(uint32_t offset, uint64_t value, int width);
};

// The variables lie in the order of the names, while the functions array
// lists them in reverse, so only a lookup through the ordinals finds them.
FakeExecutable BuildExecutable(const ExecutableContents& contents);

}  // namespace velmorov::testing
