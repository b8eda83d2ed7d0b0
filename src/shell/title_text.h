// The menu window's title, which counts the locks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmorov {

// The title with the lock count after it ("进程已打开 · 锁定 2", and while
// the locks are paused "进程已打开 · 锁定 2 · 已暂停"), or as it was set
// without any count.
std::string TitleWithLockCount(std::string_view title, size_t lockCount, bool paused = false);

}  // namespace velmorov
