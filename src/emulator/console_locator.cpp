#include "emulator/console_locator.h"

#include <limits>
#include <vector>

#include "emulator/console_memory.h"

namespace velmorov {

namespace {

// Offsets and values of the PE format, as the loader lays an image out in
// memory (https://learn.microsoft.com/windows/win32/debug/pe-format).
constexpr uint64_t kHeaderSpan = 0x1000;  // the image's first page, which holds its headers
constexpr uint16_t kDosMagic = 0x5A4D;     // "MZ"
constexpr uint64_t kDosHeaderSize = 0x40;
constexpr uint64_t kNtHeadersAt = 0x3C;  // e_lfanew
constexpr uint32_t kNtSignature = 0x00004550;  // "PE\0\0"
constexpr uint64_t kSizeOfOptionalHeaderAt = 4 + 16;  // from the signature, inside the file header
constexpr uint64_t kOptionalHeaderAt = 4 + 20;
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;
constexpr uint64_t kSizeOfImageAt = 56;  // in the optional header, in both formats
constexpr uint64_t kPe32DirectoriesAt = 96;
constexpr uint64_t kPe32PlusDirectoriesAt = 112;
constexpr uint64_t kDirectoryEntrySize = 8;
constexpr uint32_t kExportDirectorySize = 40;
constexpr uint64_t kFunctionCountAt = 20;  // fields of the export directory
constexpr uint64_t kNameCountAt = 24;
constexpr uint64_t kFunctionsAt = 28;
constexpr uint64_t kNamesAt = 32;
constexpr uint64_t kOrdinalsAt = 36;

// An emulator exports a handful of names; a larger table is not read.
constexpr uint32_t kMaxExportSpan = 0x10000;

constexpr ConsoleBaseSource kLegacy{ConsoleBaseKind::Legacy};

// Bytes copied from the image, addressed by their offset in the image (RVA).
struct ImageBytes {
  uint64_t start = 0;
  std::vector<std::byte> bytes;

  bool Holds(uint64_t rva, uint64_t size) const {
    return rva >= start && size <= bytes.size() && rva - start <= bytes.size() - size;
  }

  // The little-endian field of width bytes at rva, if it lies inside.
  std::optional<uint64_t> Field(uint64_t rva, uint64_t width) const {
    if (!Holds(rva, width)) return std::nullopt;
    uint64_t value = 0;
    for (uint64_t i = width; i-- > 0;) value = value << 8 | std::to_integer<uint64_t>(bytes[rva - start + i]);
    return value;
  }

  // The zero-terminated name at rva, if it ends inside.
  std::optional<std::string_view> Name(uint64_t rva) const {
    if (!Holds(rva, 1)) return std::nullopt;
    const auto* first = reinterpret_cast<const char*>(bytes.data() + (rva - start));
    const std::string_view rest(first, bytes.size() - (rva - start));
    const size_t end = rest.find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    return rest.substr(0, end);
  }
};

std::optional<ImageBytes> ReadImage(const EmulatorProcess& process, uint64_t imageBase, uint64_t rva,
                                    uint64_t size) {
  ImageBytes image{rva, std::vector<std::byte>(size)};
  if (!process.Read(imageBase + rva, image.bytes)) return std::nullopt;
  return image;
}

struct ImageLayout {
  uint64_t sizeOfImage = 0;
  uint64_t pointerSize = 0;
  uint64_t exportRva = 0;  // 0: no export table
  uint64_t exportSize = 0;

  bool Holds(uint64_t rva, uint64_t size) const { return size <= sizeOfImage && rva <= sizeOfImage - size; }
};

// The headers' account of the image; nullopt when they are not a PE image's.
std::optional<ImageLayout> LayoutOf(const ImageBytes& headers) {
  const auto nt = headers.Field(kNtHeadersAt, 4);
  if (headers.Field(0, 2) != kDosMagic || !nt || *nt < kDosHeaderSize || headers.Field(*nt, 4) != kNtSignature) {
    return std::nullopt;
  }
  const uint64_t optionalHeader = *nt + kOptionalHeaderAt;
  const auto magic = headers.Field(optionalHeader, 2);
  if (magic != kPe32Magic && magic != kPe32PlusMagic) return std::nullopt;
  const bool wide = magic == kPe32PlusMagic;
  const uint64_t directories = optionalHeader + (wide ? kPe32PlusDirectoriesAt : kPe32DirectoriesAt);
  const auto optionalSize = headers.Field(*nt + kSizeOfOptionalHeaderAt, 2);
  const auto sizeOfImage = headers.Field(optionalHeader + kSizeOfImageAt, 4);
  const auto directoryCount = headers.Field(directories - 4, 4);  // NumberOfRvaAndSizes
  if (!optionalSize || !sizeOfImage || !directoryCount) return std::nullopt;
  ImageLayout layout{*sizeOfImage, wide ? 8u : 4u};
  if (*directoryCount == 0) return layout;
  // The export entry is the first directory; it has to lie inside the
  // optional header as the file header sizes it.
  if (directories + kDirectoryEntrySize > optionalHeader + *optionalSize) return std::nullopt;
  const auto exportRva = headers.Field(directories, 4);
  const auto exportSize = headers.Field(directories + 4, 4);
  if (!exportRva || !exportSize) return std::nullopt;
  if (*exportRva != 0 && *exportSize != 0) {
    layout.exportRva = *exportRva;
    layout.exportSize = *exportSize;
  }
  return layout;
}

// RVA of the named export: 0 when the table does not name it; nullopt when
// the table cannot be read consistently up to the name, or names it without
// an address of its own (an empty slot, or a forwarder into another module).
std::optional<uint64_t> ExportedRva(const ImageBytes& exports, std::string_view wanted) {
  const uint64_t directory = exports.start;
  const auto functionCount = exports.Field(directory + kFunctionCountAt, 4);
  const auto nameCount = exports.Field(directory + kNameCountAt, 4);
  const auto functions = exports.Field(directory + kFunctionsAt, 4);
  const auto names = exports.Field(directory + kNamesAt, 4);
  const auto ordinals = exports.Field(directory + kOrdinalsAt, 4);
  if (!functionCount || !nameCount || !functions || !names || !ordinals) return std::nullopt;
  if (!exports.Holds(*names, *nameCount * 4) || !exports.Holds(*ordinals, *nameCount * 2)) return std::nullopt;
  // Linear, not binary: the table is small and its sort order is not relied
  // on. Both arrays lie inside, as checked above, so their fields are there.
  for (uint64_t i = 0; i < *nameCount; ++i) {
    const auto name = exports.Name(*exports.Field(*names + 4 * i, 4));
    if (!name) return std::nullopt;
    if (*name != wanted) continue;
    const uint64_t index = *exports.Field(*ordinals + 2 * i, 2);
    const auto rva = index < *functionCount ? exports.Field(*functions + 4 * index, 4) : std::nullopt;
    if (!rva || *rva == 0 || exports.Holds(*rva, 1)) return std::nullopt;
    return rva;
  }
  return 0;
}

}  // namespace

// Two reads, whatever the image: its first page and its export table whole.
ConsoleBaseSource FindConsoleBaseSource(const EmulatorProcess& process, uint64_t imageBase) {
  const auto headers = ReadImage(process, imageBase, 0, kHeaderSpan);
  const auto layout = headers ? LayoutOf(*headers) : std::nullopt;
  if (!layout || imageBase > std::numeric_limits<uint64_t>::max() - layout->sizeOfImage) return {};
  if (layout->exportRva == 0) return kLegacy;
  if (layout->exportSize < kExportDirectorySize || layout->exportSize > kMaxExportSpan ||
      !layout->Holds(layout->exportRva, layout->exportSize)) {
    return {};
  }
  const auto exports = ReadImage(process, imageBase, layout->exportRva, layout->exportSize);
  const auto rva = exports ? ExportedRva(*exports, kConsoleBaseExport) : std::nullopt;
  if (!rva) return {};
  if (*rva == 0) return kLegacy;
  if (!layout->Holds(*rva, layout->pointerSize)) return {};
  return {ConsoleBaseKind::Exported, imageBase + *rva, layout->pointerSize};
}

ConsoleBase ReadConsoleBase(const EmulatorProcess& process, const ConsoleBaseSource& source) {
  switch (source.kind) {
    case ConsoleBaseKind::Legacy:
      if (!process.IsCommitted(kConsoleMemoryBase, kConsoleMemorySize)) return {ConsoleBaseKind::NotYet};
      return {ConsoleBaseKind::Legacy, kConsoleMemoryBase};
    case ConsoleBaseKind::Exported: {
      const auto variable = ReadImage(process, source.variable, 0, source.width);
      const auto base = variable ? variable->Field(0, source.width) : std::nullopt;
      if (!base || *base > std::numeric_limits<uint64_t>::max() - kConsoleMemorySize) return {};
      if (*base == 0) return {ConsoleBaseKind::NotYet};
      return {ConsoleBaseKind::Exported, *base};
    }
    default:
      return {};
  }
}

}  // namespace velmorov
