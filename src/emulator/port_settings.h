// What the emulator's own settings file says of its IPC port, and where that
// file lies. The emulator keeps it as inis/PCSX2.ini, in its own folder under
// the user's documents, or beside its executable when a marker file there
// makes it portable. The trainer only ever reads it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "emulator/port_messages.h"

namespace velmorov {

struct PortSettings {
  bool enabled = true;
  uint16_t slot = kDefaultPortNumber;

  bool operator==(const PortSettings&) const = default;
};

// The file, in its folder, within the emulator's settings home.
inline constexpr std::string_view kSettingsFolder = "inis";
inline constexpr std::string_view kSettingsFileName = "PCSX2.ini";
// Either of these beside the executable makes the emulator portable.
inline constexpr std::array<std::string_view, 2> kPortableMarkers = {"portable.ini", "portable.txt"};
// A settings file longer than this is no settings file of the emulator's.
inline constexpr size_t kLongestSettingsFile = 1u << 20;

// What tells one version of the file from the next without reading it.
// The time alone does not: FAT32 keeps it in steps of 2 s, and two saves
// can fall within one tick of the clock; an atomic save replaces the file.
struct FileStamp {
  int64_t modified = 0;  // in the platform's own units
  uint64_t size = 0;
  uint64_t volume = 0, file = 0;  // the file's identity: device and inode, or volume and file index

  bool operator==(const FileStamp&) const = default;
};

// The port's settings as the file gave them when it was read.
struct PortSettingsFile {
  PortSettings settings;  // the port's defaults when the file cannot be read
  // The file as it was before it was read; nullopt without a file.
  std::optional<FileStamp> stamp;

  bool operator==(const PortSettingsFile&) const = default;
};

enum class SettingsHome : uint8_t {
  Documents,         // Documents\PCSX2 of the user
  BesideExecutable,  // the executable's folder
};

// Where the emulator keeps its settings, given which files lie beside its
// executable.
SettingsHome SettingsHomeOf(const std::function<bool(std::string_view fileName)>& besideExecutable);

// The port's settings from the text of the emulator's settings file: its
// [EmuCore] section's EnablePINE (off when missing) and PINESlot (28011
// when missing, or outside 1-65535).
PortSettings ReadPortSettings(std::string_view iniText);

}  // namespace velmorov
