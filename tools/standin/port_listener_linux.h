// The stand-in's IPC port on Linux: a thread of its own that listens on a
// Unix socket and serves one client at a time, until that client goes.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "standin/guest_memory.h"
#include "standin/port_server.h"

namespace velmorov::standin {

class UnixPortListener {
 public:
  // Null when the socket cannot be made there.
  static std::unique_ptr<UnixPortListener> Start(const GuestMemory& memory, PortGame game, PortStyle style,
                                                 std::string path);
  // Closes the socket and any connection, removes the socket's file and
  // waits for the thread: the port is gone, as when the emulator quits.
  ~UnixPortListener();
  UnixPortListener(const UnixPortListener&) = delete;
  UnixPortListener& operator=(const UnixPortListener&) = delete;

  // The game the port reports now; any thread may switch it, and the next
  // request sees the switch.
  PortGame Game() const;
  void SetGame(PortGame game);

 private:
  UnixPortListener(const GuestMemory& memory, PortGame game, PortStyle style, std::string path, int listener)
      : memory_(memory), game_(std::move(game)), style_(style), path_(std::move(path)), listener_(listener) {}

  void Run();

  GuestMemory memory_;
  PortGame game_;
  const PortStyle style_;
  const std::string path_;
  const int listener_;
  mutable std::mutex mutex_;  // guards game_, client_ and stopping_
  int client_ = -1;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace velmorov::standin
