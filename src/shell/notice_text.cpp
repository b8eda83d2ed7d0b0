#include "shell/notice_text.h"

#include <algorithm>
#include <string_view>

#include "shell/row_names.h"

namespace velmorov {

namespace {

// The windows by the menu or chooser button that opens them; the window
// titles do not tell them apart.
struct WindowCaption {
  WindowName window;
  std::string_view caption;
};
constexpr WindowCaption kWindowCaptions[] = {
    {WindowName::Basic, "基础"},   {WindowName::Skill, "技能"}, {WindowName::Player1P, "1P"},
    {WindowName::Player2P, "2P"}, {WindowName::Player3P, "3P"},
};

std::string_view WindowCaptionOf(WindowName window) {
  const auto* found = std::ranges::find(kWindowCaptions, window, &WindowCaption::window);
  return found == std::end(kWindowCaptions) ? std::string_view() : found->caption;
}

// A caption on one line: some break within (the row names come trimmed).
std::string OneLine(std::string_view text) {
  std::string line;
  for (const char c : text) {
    if (c != '\r' && c != '\n') line += c;
  }
  return line;
}

std::string_view ReasonOf(const PressOutcome& press) {
  switch (press.status) {
    case PressStatus::AccessDenied:
      switch (press.port.fault) {
        case PortFault::None:  // no port at all: turning it on is the way in
        case PortFault::Off: return "端口未开启";
        case PortFault::Silent: return "端口未及时应答";
        case PortFault::Held: return "端口连接已排满";
        case PortFault::Busy: return "端口忙，请再按一次";
      }
      break;
    case PressStatus::WriteFailed: return "写入失败";
    default: break;
  }
  return "未找到模拟器或游戏";
}

}  // namespace

std::string RowCaption(RowId row) {
  std::string caption(WindowCaptionOf(row.window));
  if (const auto name = NameOfRow(row)) {
    if (!caption.empty()) caption += ' ';
    caption += OneLine(name->label);
  }
  return caption;
}

std::string NoticeText(RowId row, const KeyOutcome& outcome) {
  if (row == kLockSwitchRow) {
    switch (outcome.sound) {
      case KeySound::Resumed: return "继续全部锁定";
      case KeySound::Paused: return "暂停全部锁定";
      default: return "暂停全部锁定 未生效：没有锁定";  // the switch fails only there
    }
  }
  const std::string caption = RowCaption(row);
  switch (outcome.sound) {
    case KeySound::Pressed: return caption;
    case KeySound::Locked: return "锁定 " + caption;
    case KeySound::Unlocked: return "解锁 " + caption;
    case KeySound::Failed:
    case KeySound::Paused:  // the switch's, which no row fires
    case KeySound::Resumed: break;
  }
  return caption + " 未生效：" + std::string(ReasonOf(outcome.press));
}

}  // namespace velmorov
