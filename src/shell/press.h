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
  // Shown once per run and reason, at the first press that finds the
  // emulator but may neither open it nor reach it through its port: each
  // front says in its own words what kept the port from serving.
  virtual void ShowAccessDenied(const PortRefusal& refusal) = 0;
};

// Points the user at the box a BadValue refusal names, with the hint that
// says what the box takes.
void ShowBadValueHint(WindowUi& ui, const PressOutcome& refusal);

// Runs 按钮N's row of the window; a number without a row does nothing. A
// press of a locked row makes the values it writes the lock's.
void PressButton(WindowName window, int button, EmulatorAttachment& emulator, LockTable& locks, WindowUi& ui);

}  // namespace velmorov
