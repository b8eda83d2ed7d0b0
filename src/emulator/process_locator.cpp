#include "emulator/process_locator.h"

#include <optional>
#include <string>

#include "emulator/text.h"

namespace velmorov {

namespace {

// Walks the list up to the first whole-name match, letter case ignored.
std::optional<uint32_t> FirstMatch(const ProcessSource& processes, std::string_view imageName) {
  const std::string wanted = AsciiLower(imageName);
  std::optional<uint32_t> found;
  processes.Walk([&](const ProcessEntry& entry) {
    if (CompareText(wanted, AsciiLower(entry.imageName)) != 0) return false;
    found = entry.id;
    return true;
  });
  return found;
}

}  // namespace

uint32_t FindProcessId(const ProcessSource& processes, std::string_view imageName) {
  return FirstMatch(processes, imageName).value_or(0);
}

bool IsProcessRunning(const ProcessSource& processes, std::string_view imageName) {
  return FirstMatch(processes, imageName).has_value();
}

}  // namespace velmorov
