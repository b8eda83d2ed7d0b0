// What the port client learns of the emulator's build from how it answers,
// on the connections to one emulator process. Builds of early 2021 lack the
// status request (before the end of March), the serial command (before
// March) or keeping a connection for more than one reply (before the end of
// February); a build that answers Status has the other two.
#pragma once

#include <cstdint>

namespace velmorov {

class PortBuild {
 public:
  // Whether a new connection begins with Status, which keeps anything else
  // from waiting in the queue of a port another tool holds. A build that
  // closes after every reply would spend its one reply on it, and serves
  // each connection at once anyway.
  bool StatusFirst() const { return !closesAfterReply_; }
  // The emulator answered a connection's Status, failing it or not.
  void StatusAnswered(bool ok);

  // Whether a read asks for the game's serial.
  bool TellsSerial() const { return tellsSerial_; }
  // Whether a read that failed while asking for the serial is asked again
  // without it. The emulator fails a request whole when no game runs, and
  // when it lacks a command; only a build that failed Status may lack the
  // serial command. One that answered it has the command, and its game may
  // have started just now: asked again, it would pass for an old build.
  bool MayLackSerial() const { return status_ != Status::Answered; }
  // A read without the serial was answered where the same with it failed.
  void LacksSerial() { tellsSerial_ = false; }

  // A connection ended before it answered a request, after so many replies
  // on it, its Status's included. Right after a failed Status: the build
  // closes after every reply. Otherwise the emulator went away, and what was
  // learnt of it goes too.
  void EndedAfter(int replies);
  bool ClosesAfterReply() const { return closesAfterReply_; }

  // Another emulator process, or none: nothing learnt holds.
  void Forget() { *this = {}; }

 private:
  enum class Status : uint8_t { Unasked, Answered, Failed };

  Status status_ = Status::Unasked;
  bool tellsSerial_ = true;
  bool closesAfterReply_ = false;
};

}  // namespace velmorov
