// The stand-in's answers on the IPC port, request by request.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../unit/port_bytes.h"
#include "emulator/port_messages.h"
#include "standin/port_server.h"

namespace velmorov {
namespace {

using testing::AsBytes;
using testing::Framed;
using testing::kFailed;
using testing::kOk;
using testing::Le;
using testing::Op;

// A small memory: its last word is at 0xFFC.
constexpr uint32_t kMemoryBytes = 0x1000;

// A guest memory of kMemoryBytes bytes, with known words at the first address the cases read and
// at its last whole word.
class StandInPort : public ::testing::Test {
 protected:
  // Distinct seeded values let a reply show which address each read actually hit.
  StandInPort() {
    memory_.Write(0x10, 0x11111111);
    memory_.Write(0xFFC, 0x22222222);
  }

  // Runs one request through AnswerPortRequest with the serial "SLPS-25000" and the given status.
  // It returns the reply bytes as a string, so that it compares with the Framed(...) strings. The
  // cases show that old refuses the serial and status commands but still reads words.
  std::string Answer(const std::string& request, EmulatorStatus status = EmulatorStatus::Running,
                     bool old = false) const {
    const std::vector<std::byte> reply =
        standin::AnswerPortRequest(memory_, {status, "SLPS-25000"}, AsBytes(request), old);
    return {reinterpret_cast<const char*>(reply.data()), reply.size()};
  }

  // bytes_ is declared before memory_, so it already exists when memory_ is built over it. Members
  // initialise in declaration order.
  std::vector<std::byte> bytes_ = std::vector<std::byte>(kMemoryBytes);
  standin::GuestMemory memory_{bytes_};
};

constexpr auto kRunning = EmulatorStatus::Running;
constexpr auto kPaused = EmulatorStatus::Paused;
constexpr auto kShutDown = EmulatorStatus::ShutDown;

TEST_F(StandInPort, AnswersEveryCommandInOrderOrFailsTheWholeRequest) {
  // The serial as a reply carries it: a little-endian length of 11, which counts the ten
  // characters and the closing NUL.
  const std::string serial = Le(11) + "SLPS-25000" + std::string(1, '\0');
  struct Case {
    const char* name;
    std::string request;
    EmulatorStatus status;
    bool old;
    std::string reply;
  };
  // A reply is either kOk followed by each command's result in request order, or kFailed alone,
  // never with partial results. Le(4) is a request that holds only its own length head.
  const Case cases[] = {
      {"nothing asked", Le(4), kRunning, false, Framed(kOk)},
      {"serial and words", Framed(Op(0x0C) + Op(0x02) + Le(0x10) + Op(0x02) + Le(0xFFC)), kRunning, false,
       Framed(kOk + serial + Le(0x11111111) + Le(0x22222222))},
      {"status", Framed(Op(0x0F)), kRunning, false, Framed(kOk + Le(0))},
      {"status while paused", Framed(Op(0x0F)), kPaused, false, Framed(kOk + Le(1))},
      {"status without a game", Framed(Op(0x0F)), kShutDown, false, Framed(kOk + Le(2))},
      {"a word while paused", Framed(Op(0x0C) + Op(0x02) + Le(0x10)), kPaused, false,
       Framed(kOk + serial + Le(0x11111111))},
      {"a word without a game", Framed(Op(0x02) + Le(0x10)), kShutDown, false, Framed(kFailed)},
      {"status and a word without a game", Framed(Op(0x0F) + Op(0x02) + Le(0x10)), kShutDown, false,
       Framed(kFailed)},
      {"the serial without a game", Framed(Op(0x0C)), kShutDown, false, Framed(kFailed)},
      {"a write without a game", Framed(Op(0x06) + Le(0x10) + Le(5)), kShutDown, false, Framed(kFailed)},
      {"words past the memory read as 0", Framed(Op(0x02) + Le(0xFFD) + Op(0x02) + Le(0x01FFFFFC)), kRunning, false,
       Framed(kOk + Le(0) + Le(0))},
      {"an unknown command", Framed(Op(0x0C) + Op(0x08)), kRunning, false, Framed(kFailed)},
      {"a command cut off", Framed(Op(0x02) + Le(0x10).substr(0, 3)), kRunning, false, Framed(kFailed)},
      {"a length that is not the request's", Le(99) + Op(0x0F), kRunning, false, Framed(kFailed)},
      {"an old build: no serial", Framed(Op(0x0C) + Op(0x02) + Le(0x10)), kRunning, true, Framed(kFailed)},
      {"an old build: no status", Framed(Op(0x0F)), kRunning, true, Framed(kFailed)},
      {"an old build: words", Framed(Op(0x02) + Le(0x10)), kRunning, true, Framed(kOk + Le(0x11111111))},
  };
  // SCOPED_TRACE tags any failure with the case's name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Answer(c.request, c.status, c.old), c.reply);
  }
  // The only write among the cases came while no game was running and failed, so the seeded word
  // must be unchanged.
  EXPECT_EQ(memory_.Read(0x10), 0x11111111u) << "no write was asked for";
}

// As the emulator: a failed request sends no result, but its writes before
// the failing command stay made; a write outside the memory is dropped.
TEST_F(StandInPort, WritesUpToTheCommandThatFailsARequest) {
  // The write of 5 lands. The write at 0x1000 lies just past the memory and is dropped. The
  // unknown command 0x08 then fails the request, yet the first write stays.
  EXPECT_EQ(Answer(Framed(Op(0x06) + Le(0x10) + Le(5) + Op(0x06) + Le(0x1000) + Le(6) + Op(0x08))),
            Framed(kFailed));
  EXPECT_EQ(memory_.Read(0x10), 5u);

  // The write of 7 comes before the read of 0x10 in the same request, so the reply carries 7, not
  // the seeded word.
  EXPECT_EQ(Answer(Framed(Op(0x06) + Le(0x10) + Le(7) + Op(0x06) + Le(0xFFC) + Le(6) + Op(0x02) + Le(0x10))),
            Framed(kOk + Le(7)))
      << "a read sees the writes before it";
  EXPECT_EQ(memory_.Read(0xFFC), 6u);
}

// RequestLength reads only the four-byte head. Lengths below 4, which is the head's own size, and
// above 650000 are refused, while exactly 4 and exactly 650000 are taken.
TEST(StandInPortFraming, AnswersOnlyRequestsOfTheLengthsTheEmulatorTakes) {
  const std::pair<uint32_t, std::optional<uint32_t>> cases[] = {
      {0, std::nullopt}, {3, std::nullopt}, {4, 4}, {650000, 650000}, {650001, std::nullopt}};
  for (const auto& [length, taken] : cases) {
    const std::vector<std::byte> head = AsBytes(Le(length));
    EXPECT_EQ(standin::RequestLength(std::span<const std::byte, 4>(head.data(), 4)), taken) << length;
  }
}

}  // namespace
}  // namespace velmorov
