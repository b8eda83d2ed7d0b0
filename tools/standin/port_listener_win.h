// The stand-in's IPC port: a thread of its own that listens on 127.0.0.1
// and serves one client at a time, until that client disconnects.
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
  static std::unique_ptr<PortListener> Start(const GuestMemory& memory, PortGame game, uint16_t portNumber);
  // Closes the port and any connection, and waits for the thread.
  ~PortListener();
  PortListener(const PortListener&) = delete;
  PortListener& operator=(const PortListener&) = delete;

 private:
  PortListener(const GuestMemory& memory, PortGame game, SOCKET listener)
      : memory_(memory), game_(std::move(game)), listener_(listener) {}

  void Run();
  void Serve(SOCKET client) const;

  GuestMemory memory_;
  PortGame game_;
  SOCKET listener_;
  std::mutex mutex_;  // guards client_ and stopping_
  SOCKET client_ = INVALID_SOCKET;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace velmorov::standin
