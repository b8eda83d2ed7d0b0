/*
 * Builds an executable image, as the loader maps it, byte by byte. It writes the DOS and NT
 * headers, and an optional header whose machine, magic and directory position follow pe32Plus.
 * When exports are named, it adds an export directory on the second page, with its three arrays,
 * the module and export names, and one 8-byte variable per export on the page after the names.
 * Every offset used is kept in the layout.
 */
#include "fake_executable.h"

#include <string_view>

namespace velmorov::testing {

namespace {

constexpr uint32_t kNtHeaders = 0x80;
constexpr uint32_t kExportTable = 0x1000;  // the page after the headers
constexpr uint32_t kPage = 0x1000;
constexpr uint64_t kOtherVariable = 0xFEEDFACE;
constexpr std::string_view kModuleName = "PCSX2.exe";

// Rounds up to a multiple of kPage, so 0x2008 becomes 0x3000, while a multiple stays as it is.
uint32_t RoundUpToPage(uint32_t size) { return (size + kPage - 1) / kPage * kPage; }

}  // namespace

void FakeExecutable::Patch(uint32_t offset, uint64_t value, int width) {
  // Grows the buffer with zeros, so a field past its end can still be written.
  if (bytes.size() < size_t{offset} + width) bytes.resize(size_t{offset} + width);
  for (int i = 0; i < width; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

FakeExecutable BuildExecutable(const ExecutableContents& contents) {
  FakeExecutable image;
  ExecutableLayout& at = image.at;
  const auto count = static_cast<uint32_t>(contents.exports.size());
  if (count) {
    at.exportTable = kExportTable;
    at.functions = at.exportTable + 40;
    at.names = at.functions + 4 * count;
    at.ordinals = at.names + 4 * count;
    // With the one export EEmem, functions is at 0x1028, names at 0x102C and ordinals at 0x1030.
    // The names end at 0x1032 + 10 + 6 = 0x1042, so the variables start at 0x2000.
    at.exportEnd = at.ordinals + 2 * count + static_cast<uint32_t>(kModuleName.size()) + 1;
    for (const std::string& name : contents.exports) at.exportEnd += static_cast<uint32_t>(name.size()) + 1;
    at.variables = RoundUpToPage(at.exportEnd);
  }
  // Without exports the image is only the header page; with them it ends just after the last
  // variable.
  image.bytes.assign(count ? at.variables + 8 * count : kPage, 0);

  image.Patch(0, 0x5A4D, 2);  // "MZ"
  image.Patch(0x3C, kNtHeaders, 4);
  at.ntHeaders = kNtHeaders;
  image.Patch(at.ntHeaders, 0x00004550, 4);  // "PE\0\0"
  image.Patch(at.ntHeaders + 4, contents.pe32Plus ? 0x8664 : 0x14C, 2);
  image.Patch(at.ntHeaders + 20, contents.pe32Plus ? 240 : 224, 2);  // SizeOfOptionalHeader
  at.optionalHeader = at.ntHeaders + 24;
  image.Patch(at.optionalHeader, contents.pe32Plus ? 0x20B : 0x10B, 2);
  at.sizeOfImage = at.optionalHeader + 56;
  image.Patch(at.sizeOfImage, RoundUpToPage(static_cast<uint32_t>(image.bytes.size())), 4);
  at.exportEntry = at.optionalHeader + (contents.pe32Plus ? 112 : 96);
  // Declares 16 directory entries; the export entry is the first of them, right after this count.
  image.Patch(at.exportEntry - 4, 16, 4);  // NumberOfRvaAndSizes
  if (count == 0) return image;

  // The text starts where exportEnd began counting, so the last name's terminator ends exactly at
  // exportEnd.
  uint32_t text = at.ordinals + 2 * count;
  const auto appendText = [&](std::string_view name) {
    for (char c : name) image.bytes[text++] = static_cast<uint8_t>(c);
    image.bytes[text++] = 0;
  };
  image.Patch(at.exportTable + 12, text, 4);  // the module's own name
  appendText(kModuleName);
  image.Patch(at.exportTable + 16, 1, 4);  // ordinal base
  image.Patch(at.exportTable + 20, count, 4);
  image.Patch(at.exportTable + 24, count, 4);
  image.Patch(at.exportTable + 28, at.functions, 4);
  image.Patch(at.exportTable + 32, at.names, 4);
  image.Patch(at.exportTable + 36, at.ordinals, 4);
  for (uint32_t i = 0; i < count; ++i) {
    // Variable i lies in the reversed slot, and ordinals[i] names that slot, so names[i] reaches
    // its variable only through the ordinal.
    const uint32_t slot = count - 1 - i;
    const uint32_t variable = at.variables + 8 * i;
    image.Patch(at.functions + 4 * slot, variable, 4);
    image.Patch(at.ordinals + 2 * i, slot, 2);
    image.Patch(at.names + 4 * i, text, 4);
    appendText(contents.exports[i]);
    image.Patch(variable, contents.exports[i] == "EEmem" ? contents.eememValue : kOtherVariable, 8);
  }
  image.Patch(at.exportEntry, at.exportTable, 4);
  image.Patch(at.exportEntry + 4, at.exportEnd - at.exportTable, 4);
  return image;
}

}  // namespace velmorov::testing
