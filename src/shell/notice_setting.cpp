#include "shell/notice_setting.h"

#include <string_view>

namespace velmorov {

namespace {

constexpr std::string_view kSetting = "提示";
constexpr std::string_view kOn = "开", kOff = "关";

}  // namespace

// Any value but "关" leaves notices on: an edited line cannot hide them by mistake.
bool KeptNoticesOn(const KeptStore& kept) { return kept.Setting(kSetting) != kOff; }

void KeepNoticesOn(KeptStore& kept, bool on) { kept.SetSetting(kSetting, on ? kOn : kOff); }

}  // namespace velmorov
