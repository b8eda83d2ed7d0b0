// The one line a notice over the game shows when a key or pad combo fires,
// whatever the front that shows it.
#pragma once

#include <string>

#include "actions/row_id.h"
#include "shell/row_commands.h"

namespace velmorov {

// The row as its window and button show it: "1P 满血", "技能 L1".
std::string RowCaption(RowId row);

// "1P 满血", "锁定 1P 满血", "解锁 1P 满血", or, when the row could not act,
// the row and a short reason ("1P 满血 未生效：端口未开启"); the full message
// stays where a click shows it. For the switch of every lock, "暂停全部锁定"
// or "继续全部锁定", and with no lock to pause "暂停全部锁定 未生效：没有锁定".
std::string NoticeText(RowId row, const KeyOutcome& outcome);

}  // namespace velmorov
