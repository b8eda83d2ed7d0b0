// Whether notices show, kept between runs as the kept file's "设置 | 提示"
// line: "开" or "关".
#pragma once

#include "shell/kept_store.h"

namespace velmorov {

// On unless the player turned notices off in an earlier run.
bool KeptNoticesOn(const KeptStore& kept);
// The player's choice, kept; nothing is written while nothing changes.
void KeepNoticesOn(KeptStore& kept, bool on);

}  // namespace velmorov
