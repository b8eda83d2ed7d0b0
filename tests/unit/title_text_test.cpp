#include "shell/title_text.h"

#include <gtest/gtest.h>

namespace velmorov {
namespace {

TEST(TitleText, TheTitleCarriesTheLockCountOnlyWhileThereIsOne) {
  struct Case {
    std::string_view title;
    size_t count;
    std::string_view shown;
  };
  const Case cases[] = {
      {"进程已打开", 0, "进程已打开"},
      {"进程已打开", 2, "进程已打开 · 锁定 2"},
      {"进程已打开 · 锁定 2", 3, "进程已打开 · 锁定 3"},
      {"进程已打开 · 锁定 12", 0, "进程已打开"},
      {"by-Qarlen", 1, "by-Qarlen · 锁定 1"},
      {"进程未打开，请重启！ · 锁定 1", 0, "进程未打开，请重启！"},
      {"a · 锁定 x", 0, "a · 锁定 x"},  // no count of ours
  };
  for (const Case& c : cases) EXPECT_EQ(TitleWithLockCount(c.title, c.count), c.shown) << c.title;
}

}  // namespace
}  // namespace velmorov
