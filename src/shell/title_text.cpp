/*
 * Rebuilds the menu title with the lock count, first removing any count and pause suffix an
 * earlier call added, so repeated calls never stack them.
 */
#include "shell/title_text.h"

#include <algorithm>

namespace velmorov {

namespace {

constexpr std::string_view kLockCountSeparator = " · 锁定 ";
constexpr std::string_view kPausedSuffix = " · 已暂停";

// The title without a count that an earlier call added.
std::string_view WithoutLockCount(std::string_view title) {
  if (title.ends_with(kPausedSuffix)) title.remove_suffix(kPausedSuffix.size());
  const size_t at = title.rfind(kLockCountSeparator);
  if (at == std::string_view::npos) return title;
  const std::string_view count = title.substr(at + kLockCountSeparator.size());
  // Example: "进程已打开 · 锁定 2 · 已暂停" loses the suffix, then " · 锁定 2", leaving "进程已打开"; a tail that
  // is not all digits stays.
  const bool digits = !count.empty() && std::ranges::all_of(count, [](char c) { return c >= '0' && c <= '9'; });
  return digits ? title.substr(0, at) : title;
}

}  // namespace

std::string TitleWithLockCount(std::string_view title, size_t lockCount, bool paused) {
  std::string shown(WithoutLockCount(title));
  if (lockCount > 0) shown.append(kLockCountSeparator).append(std::to_string(lockCount));
  // The pause suffix shows only alongside a count.
  if (lockCount > 0 && paused) shown.append(kPausedSuffix);
  return shown;
}

}  // namespace velmorov
