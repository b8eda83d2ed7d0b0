// A message with one OK button, on top of every window until it is closed.
#pragma once

#include <string>
#include <string_view>

#include "shell/linux/app_linux.h"
#include "shell/linux/layer_linux.h"

namespace velmorov {

class MessageBox final : public Layer {
 public:
  MessageBox(const App& app, std::string_view text) : app_(app), text_(text) {}

  void Draw(bool active) override;
  bool Closed() const override { return closed_; }

 private:
  const App& app_;
  const std::string text_;
  bool closed_ = false;
};

// Returns once the message box is closed.
void ShowMessageBox(const App& app, std::string_view text);

}  // namespace velmorov
