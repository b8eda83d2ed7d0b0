// The stand-in's IPC port: a thread of its own that listens on 127.0.0.1
// and serves one client at a time, until that client disconnects; others
// wait in the listen queue, their connections taken at once.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "standin/guest_memory.h"
#include "standin/port_server.h"

namespace velmorov::standin {

class PortListener {
 public:
  // Null when Winsock cannot start or the port cannot be had (another
  // program listens there).
  static std::unique_ptr<PortListener> Start(const GuestMemory& memory, PortGame game, PortStyle style,
                                             uint16_t portNumber);
  // Closes the port and any connection, and waits for the thread.
  ~PortListener();
  PortListener(const PortListener&) = delete;
  PortListener& operator=(const PortListener&) = delete;

  uint16_t number() const { return number_; }
  // The game the port reports now; any thread may switch it, and the next
  // request sees the switch.
  PortGame Game() const;
  void Switch(GameSwitch to);

 private:
  PortListener(const GuestMemory& memory, PortGame game, PortStyle style, uint16_t number, SOCKET listener)
      : memory_(memory), commandLine_(game), game_(std::move(game)), style_(style), number_(number),
        listener_(listener) {}

  void Run();
  void Serve(SOCKET client) const;

  GuestMemory memory_;
  const PortGame commandLine_;
  PortGame game_;
  const PortStyle style_;
  uint16_t number_;
  SOCKET listener_;
  mutable std::mutex mutex_;  // guards game_, client_ and stopping_
  SOCKET client_ = INVALID_SOCKET;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace velmorov::standin
