/*
 * Acts as a second client of the emulator's port: the constructor reads once and throws if that
 * read fails, then a thread rereads every 250 ms until destruction.
 */
#include "other_port_tool.h"

#include <array>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <stop_token>

#include "emulator/console_port_win.h"

namespace velmorov::e2e {

namespace {
constexpr uint32_t kPlayer1Slot = 0x203D3E1C;
}

OtherPortTool::OtherPortTool() : port_(OpenConsolePort()) {
  if (!Read()) throw std::runtime_error("the other tool was not served");
  reading_ = std::jthread([this](std::stop_token stop) {
    while (!stop.stop_requested()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      Read();
    }
  });
}

// Opens a new route on each call; true only when a route opens and the word at kPlayer1Slot comes
// back.
bool OtherPortTool::Read() const {
  const auto route = port_->Open({}, kLockPortLimit).route;
  std::optional<uint32_t> slot;
  if (route) route->Read(std::array<uint32_t, 1>{kPlayer1Slot}, {&slot, 1});
  return slot.has_value();
}

}  // namespace velmorov::e2e
