// What every layer of the Linux front shares: the way to the emulator, the
// locks of this run, the loop and the scale of the desktop.
#pragma once

#include "actions/lock_table.h"
#include "emulator/emulator_attachment.h"
#include "shell/linux/access_texts_linux.h"
#include "shell/linux/front_linux.h"
#include "shell/kept_store.h"
#include "shell/linux/hotkeys_linux.h"
#include "shell/linux/notice_linux.h"

namespace velmorov {

struct App {
  EmulatorAttachment& emulator;
  LockTable& locks;
  Front& front;
  // Whether the lock thread runs: without it nothing offers to lock.
  bool locksAvailable;
  // The keys and pad combos of the rows.
  Hotkeys& hotkeys;
  // The keys and combos kept between runs.
  KeptStore& kept;
  // What a press says of an emulator whose port does not serve.
  const AccessTexts& accessTexts;
  // What a key or combo shows over the game; its on/off is the row menu's
  // "热键提示".
  Notice& notice;
};

// Inner windows' title bars, at scale 1: the client area starts below.
inline constexpr float kTitleBarHeight = 24;

}  // namespace velmorov
