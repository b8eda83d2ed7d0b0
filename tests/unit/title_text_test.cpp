/*
 * Checks that TitleWithLockCount adds " · 锁定 N" to a title only while the count is nonzero,
 * replacing any count suffix the title already has. It adds the paused mark only alongside a
 * count, and drops a stale paused mark.
 */
#include "shell/title_text.h"

#include <gtest/gtest.h>

namespace velmorov {
namespace {

TEST(TitleText, TheTitleCarriesTheLockCountOnlyWhileThereIsOne) {
  struct Case {
    std::string_view title;
    size_t count;
    bool paused;
    std::string_view shown;
  };
  // Paused with a zero count shows the bare title, since the paused mark never stands without a
  // count.
  const Case cases[] = {
      {"进程已打开", 0, false, "进程已打开"},
      {"进程已打开", 2, false, "进程已打开 · 锁定 2"},
      {"进程已打开 · 锁定 2", 3, false, "进程已打开 · 锁定 3"},
      {"进程已打开 · 锁定 12", 0, false, "进程已打开"},
      {"by-Qarlen", 1, false, "by-Qarlen · 锁定 1"},
      {"进程未打开，请重启！ · 锁定 1", 0, false, "进程未打开，请重启！"},
      {"a · 锁定 x", 0, false, "a · 锁定 x"},  // no count of ours
      {"进程已打开 · 锁定 2", 2, true, "进程已打开 · 锁定 2 · 已暂停"},
      {"进程已打开 · 锁定 2 · 已暂停", 2, false, "进程已打开 · 锁定 2"},
      {"进程已打开 · 锁定 2 · 已暂停", 0, true, "进程已打开"},
  };
  for (const Case& c : cases) EXPECT_EQ(TitleWithLockCount(c.title, c.count, c.paused), c.shown) << c.title;
}

}  // namespace
}  // namespace velmorov
