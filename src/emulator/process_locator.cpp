/*
 * Searches the running processes through a ProcessSource walk for one whose image name matches a
 * list, letter case ignored. Both public calls share this one search and differ only in what they
 * return.
 */
#include "emulator/process_locator.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "emulator/text.h"

namespace velmorov {

namespace {

// Walks the list up to the first whole-name match, letter case ignored.
std::optional<uint32_t> FirstMatch(const ProcessSource& processes, std::span<const std::string_view> imageNames) {
  // The wanted names are lowered once, so each listed name needs lowering only once and a plain
  // byte comparison.
  std::vector<std::string> wanted;
  for (std::string_view name : imageNames) wanted.push_back(AsciiLower(name));
  std::optional<uint32_t> found;
  // Walk's own result goes unchecked: an unreadable list leaves found empty, the same as no match.
  processes.Walk([&](const ProcessEntry& entry) {
    const std::string listed = AsciiLower(entry.imageName);
    if (std::ranges::none_of(wanted, [&](const std::string& name) { return CompareText(name, listed) == 0; })) {
      return false;
    }
    found = entry.id;
    // Returning true stops the walk, so with two emulators running the one listed first wins.
    return true;
  });
  return found;
}

}  // namespace

uint32_t FindProcessId(const ProcessSource& processes, std::span<const std::string_view> imageNames) {
  // No match gives 0.
  return FirstMatch(processes, imageNames).value_or(0);
}

bool IsProcessRunning(const ProcessSource& processes, std::span<const std::string_view> imageNames) {
  return FirstMatch(processes, imageNames).has_value();
}

}  // namespace velmorov
