// What happens when a push button is pressed, whatever the window toolkit.
#pragma once

#include <string>
#include <string_view>

#include "actions/lock_table.h"
#include "emulator/memory_action.h"
#include "shell/layout.h"

namespace velmorov {

inline constexpr std::string_view kWholeNumberHint = "请输入整数";
inline constexpr std::string_view kScaleNumberHint = "请输入整数或小数，如 1.5";
// Each shown once per run, at the first press that finds the emulator but
// may neither open it nor reach it through its port, by what kept the port
// from serving: off in the emulator (or no port at all), or held by another
// tool. The emulator shows its PINE settings only once advanced settings are
// shown, and its RetroAchievements hardcore mode turns the port off.
inline constexpr std::string_view kNoAccessMessage =
    "无法访问模拟器进程。如果模拟器以管理员身份运行，请也以管理员身份运行本修改器，"
    "或在模拟器中启用 PINE：先选中“工具 → 显示高级设置”（Tools → Show Advanced Settings），"
    "再在“设置 → 高级 → PINE 设置”（Settings → Advanced → PINE Settings）中勾选“启用”（Enable）。"
    "RetroAchievements 硬核模式会关闭 PINE。";
inline constexpr std::string_view kPortHeldMessage =
    "无法访问模拟器进程，模拟器的 PINE 端口又正被另一个工具占用：端口同一时间只为一个程序服务。"
    "请关闭占用端口的工具后再按一次，或以管理员身份运行本修改器。";

// The operations a window offers to its buttons.
class WindowUi {
 public:
  virtual ~WindowUi() = default;
  virtual std::string BoxText(int editBox) = 0;
  virtual void SetBoxText(int editBox, std::string_view text) = 0;
  // Points the user at a box whose text is no number.
  virtual void ShowHint(int editBox, std::string_view hint) = 0;
  // Returns once the opened window has been closed.
  virtual void OpenModal(WindowName window) = 0;
  virtual void ShowMessage(std::string_view text) = 0;
};

// Points the user at the box a BadValue refusal names, with the hint that
// says what the box takes.
void ShowBadValueHint(WindowUi& ui, const PressOutcome& refusal);

// Runs 按钮N's row of the window; a number without a row does nothing. A
// press of a locked row makes the values it writes the lock's.
void PressButton(WindowName window, int button, EmulatorAttachment& emulator, LockTable& locks, WindowUi& ui);

}  // namespace velmorov
