// A way to the console's main memory: the emulator's process through a
// handle, or the emulator's own IPC port. A press or a lock cycle reads the
// words it follows in one call and writes its words in another, so that a
// route that sends requests sends one for each.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace velmorov {

// A word of the console memory, named as the game tables name it: by its
// host address with the memory at 0x20000000.
struct WordWrite {
  uint32_t address = 0;
  uint32_t value = 0;

  bool operator==(const WordWrite&) const = default;
};

class ConsoleRoute {
 public:
  virtual ~ConsoleRoute() = default;

  // Reads each address into the value at the same index; a word that cannot
  // be read is nullopt. Every address is a word of the console memory: the
  // caller has checked. Gives the serial of the game the emulator ran as it
  // answered these reads ("" while no game ran, or when the answer did not
  // come); nullopt when the route cannot tell.
  virtual std::optional<std::string> Read(std::span<const uint32_t> addresses,
                                          std::span<std::optional<uint32_t>> values) const = 0;

  // Writes the words in order; false when any of them may not have been
  // written. Every address is a word of the console memory.
  virtual bool Write(std::span<const WordWrite> words) const = 0;
};

}  // namespace velmorov
