// The console base lookup over arbitrary bytes as the emulator's executable
// image: it reads a few bounded ranges of the image, never writes, and its
// answer is one that the bytes it read support.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "emulator/console_locator.h"
#include "emulator/console_memory.h"
#include "fuzz_check.h"

using velmorov::ConsoleBase;
using velmorov::ConsoleBaseKind;
using velmorov::fuzz::Require;

namespace {

constexpr uint64_t kPage = 0x1000;
// A few small reads, whatever sizes and counts the image claims: the headers
// and export table once per attachment, EEmem at every press.
constexpr size_t kMaxReads = 3;
constexpr uint64_t kReadBudget = 128 * 1024;
// A usual 64-bit image base, and one so close to the top of the address
// space that an offset read from the image can wrap around it.
constexpr uint64_t kImageBases[] = {0x140000000, std::numeric_limits<uint64_t>::max() - 0xFFFFF};

// The input mapped at base the way a loader maps an image: whole pages, so
// that the bytes after the input up to its last page's end read as zeros,
// and nothing outside them reads at all.
class ImageMemory final : public velmorov::EmulatorProcess {
 public:
  ImageMemory(std::span<const uint8_t> image, uint64_t base)
      : image_(image), base_(base), mapped_((image.size() + kPage - 1) / kPage * kPage) {}

  bool IsRunning() const override { return true; }
  std::optional<uint64_t> MainModuleBase() const override { return base_; }
  // The old layout's memory is all there.
  bool IsCommitted(uint64_t, uint64_t) const override { return true; }

  bool Read(uint64_t address, std::span<std::byte> into) const override {
    Require(into.size() <= kReadBudget - bytesRead_, "the lookup reads a bounded number of bytes");
    Require(++reads_ <= kMaxReads, "the lookup reads a bounded number of times");
    Require(address >= base_ && into.size() <= std::numeric_limits<uint64_t>::max() - address,
            "the lookup reads from the image's base up, without wrapping around the address space");
    bytesRead_ += into.size();
    lastRead_.clear();
    if (into.size() > mapped_ || address - base_ > mapped_ - into.size()) return false;
    const uint64_t offset = address - base_;
    std::ranges::fill(into, std::byte{0});
    if (offset < image_.size()) {
      std::memcpy(into.data(), image_.data() + offset, std::min<uint64_t>(into.size(), image_.size() - offset));
    }
    lastRead_.assign(into.begin(), into.end());
    return true;
  }

  bool Write(uint64_t, std::span<const std::byte>) const override {
    Require(false, "the lookup never writes");
    return false;
  }

  // The bytes of the last read when it succeeded as a little-endian number
  // of pointer width (4 or 8 bytes); nothing otherwise.
  std::optional<uint64_t> LastPointerRead() const {
    if (lastRead_.size() != 4 && lastRead_.size() != 8) return std::nullopt;
    uint64_t value = 0;
    for (size_t i = lastRead_.size(); i-- > 0;) value = value << 8 | std::to_integer<uint64_t>(lastRead_[i]);
    return value;
  }

 private:
  std::span<const uint8_t> image_;
  uint64_t base_;
  uint64_t mapped_;
  mutable size_t reads_ = 0;
  mutable uint64_t bytesRead_ = 0;
  mutable std::vector<std::byte> lastRead_;
};

void CheckAt(std::span<const uint8_t> image, uint64_t base) {
  const ImageMemory memory(image, base);
  const velmorov::ConsoleBaseSource source = velmorov::FindConsoleBaseSource(memory, base);
  const ConsoleBase found = velmorov::ReadConsoleBase(memory, source);
  const bool isImage = image.size() >= 2 && image[0] == 'M' && image[1] == 'Z';
  switch (found.kind) {
    case ConsoleBaseKind::Legacy:
      Require(isImage, "only an image's headers tell that EEmem is missing");
      Require(found.hostBase == velmorov::kConsoleMemoryBase, "without EEmem the memory is at 0x20000000");
      break;
    case ConsoleBaseKind::Exported:
      Require(isImage, "only an image's export table gives EEmem");
      Require(source.variable >= base && (source.width == 4 || source.width == 8),
              "EEmem is a pointer inside the image");
      Require(memory.LastPointerRead() == found.hostBase, "the base is the pointer the lookup read last");
      Require(found.hostBase != 0, "an exported base is not 0");
      Require(found.hostBase <= std::numeric_limits<uint64_t>::max() - velmorov::kConsoleMemorySize,
              "the console memory at the base does not wrap around the address space");
      break;
    case ConsoleBaseKind::NotYet:
      Require(isImage, "only an image's export table gives EEmem");
      Require(memory.LastPointerRead() == 0, "no console memory yet: the pointer read last holds 0");
      Require(found.hostBase == 0, "no console memory yet: no base");
      break;
    case ConsoleBaseKind::Unreadable:
      Require(found.hostBase == 0, "an unreadable image gives no base");
      break;
    default:
      Require(false, "the lookup answers with one of its four kinds");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const uint64_t base : kImageBases) CheckAt({data, size}, base);
  return 0;
}
