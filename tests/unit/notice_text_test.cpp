/*
 * Checks NoticeText, which builds the short line shown after a key: an optional lock prefix, the
 * window's label, the row's caption with its trailing line break or space trimmed, and for a press
 * that did not act, a reason after "未生效：".
 */
#include "shell/notice_text.h"

#include <gtest/gtest.h>

#include "fake_window_ui.h"

namespace velmorov {
namespace {

using testing::Row;

TEST(NoticeText, NamesTheRowAsItsWindowAndButtonShowItAndWhatTheKeyDid) {
  struct Case {
    RowId row;
    KeyOutcome outcome;
    std::string_view text;
  };
  // Every case here succeeded, so only the key sound picks the prefix: Locked adds 锁定, Unlocked
  // adds 解锁 and Pressed adds nothing.
  const PressOutcome written{PressStatus::Written};
  const Case cases[] = {
      {Row(WindowName::Player1P, "满血"), {KeySound::Pressed, written}, "1P 满血"},
      {Row(WindowName::Player1P, "满血"), {KeySound::Locked, written}, "锁定 1P 满血"},
      {Row(WindowName::Player1P, "满血"), {KeySound::Unlocked, written}, "解锁 1P 满血"},
      {Row(WindowName::Player2P, "霸体开"), {KeySound::Pressed, written}, "2P 霸体开"},
      {Row(WindowName::Player3P, "长"), {KeySound::Locked, written}, "锁定 3P 长"},
      {Row(WindowName::Skill, "L1"), {KeySound::Pressed, written}, "技能 L1"},
      {Row(WindowName::Basic, "时间3分钟"), {KeySound::Pressed, written}, "基础 时间3分钟"},
      // Captions that end in a line break or a space show without it.
      {Row(WindowName::Basic, "角色自动防御大招开\r\n"), {KeySound::Pressed, written}, "基础 角色自动防御大招开"},
      {Row(WindowName::Basic, "双人闯关1v2 "), {KeySound::Locked, written}, "锁定 基础 双人闯关1v2"},
  };
  for (const Case& c : cases) EXPECT_EQ(NoticeText(c.row, c.outcome), c.text) << c.text;
}

TEST(NoticeText, APressThatCouldNotActSaysWhyInShort) {
  struct Case {
    PressOutcome press;
    std::string_view text;
  };
  // NothingWritten and WriteFailed each have one reason, while AccessDenied takes its reason from
  // the port fault, so the four middle cases differ only in .port.
  const Case cases[] = {
      {{PressStatus::NothingWritten}, "2P 死亡 未生效：未找到模拟器或游戏"},
      {{.status = PressStatus::AccessDenied, .port = {PortFault::Off}}, "2P 死亡 未生效：端口未开启"},
      {{.status = PressStatus::AccessDenied, .port = {PortFault::Silent}}, "2P 死亡 未生效：端口未及时应答"},
      {{.status = PressStatus::AccessDenied, .port = {PortFault::Held}}, "2P 死亡 未生效：端口连接已排满"},
      {{.status = PressStatus::AccessDenied, .port = {PortFault::Busy}}, "2P 死亡 未生效：端口忙，请再按一次"},
      {{PressStatus::WriteFailed}, "2P 死亡 未生效：写入失败"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NoticeText(Row(WindowName::Player2P, "死亡"), {KeySound::Failed, c.press}), c.text) << c.text;
  }
}

TEST(NoticeText, TheSwitchOfEveryLockSaysWhetherItPausedOrResumed) {
  struct Case {
    KeySound sound;
    std::string_view text;
  };
  const Case cases[] = {
      {KeySound::Paused, "暂停全部锁定"},
      {KeySound::Resumed, "继续全部锁定"},
      {KeySound::Failed, "暂停全部锁定 未生效：没有锁定"},
  };
  // The lock switch row shows no window label; Paused and Resumed pick the wording, and Failed
  // keeps the pause wording and adds the reason.
  for (const Case& c : cases) EXPECT_EQ(NoticeText(kLockSwitchRow, {c.sound, {}}), c.text) << c.text;
}

}  // namespace
}  // namespace velmorov
