// A registrar for unit tests that refuses a key as Windows does: one that
// another program holds, or that this program holds already under another
// id; and any key under an id the test names. It records every call, in
// order.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "shell/key_registrations.h"

namespace velmorov::testing {

inline constexpr Hotkey kCtrlF1{kModControl, 0x70};
inline constexpr Hotkey kCtrlF2{kModControl, 0x71};
inline constexpr Hotkey kAltH{kModAlt, 'H'};

inline std::string KeyName(Hotkey key) {
  return std::to_string(key.modifiers) + "+" + std::to_string(key.virtualKey);
}

class FakeKeyRegistrar final : public KeyRegistrar {
 public:
  std::set<std::string> otherPrograms;  // KeyName of the keys they hold
  std::set<int> refusedIds;
  std::map<int, Hotkey> held;           // ours, by id
  std::vector<std::string> calls;       // "grab 3", "refused 3", "ungrab 3"

  bool Grab(int id, Hotkey key) override {
    const bool free = !otherPrograms.contains(KeyName(key)) && !Holds(key) && !refusedIds.contains(id);
    calls.push_back((free ? "grab " : "refused ") + std::to_string(id));
    if (free) held[id] = key;
    return free;
  }
  void Ungrab(int id) override {
    calls.push_back("ungrab " + std::to_string(id));
    held.erase(id);
  }

  bool Holds(Hotkey key) const {
    for (const auto& [id, heldKey] : held) {
      if (heldKey == key) return true;
    }
    return false;
  }
};

}  // namespace velmorov::testing
