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
  // caller has checked.
  virtual void Read(std::span<const uint32_t> addresses, std::span<std::optional<uint32_t>> values) const = 0;

  // Writes the words in order; false when any of them may not have been
  // written. Every address is a word of the console memory.
  virtual bool Write(std::span<const WordWrite> words) const = 0;

  // The serial of the game the emulator runs, as it reported it with the
  // last Read ("" while no game runs); nullopt when the route cannot tell.
  virtual std::optional<std::string> GameSerial() const { return std::nullopt; }
};

}  // namespace velmorov
