// The stand-in's answers on the IPC port, request by request.
#include <gtest/gtest.h>

#include <string>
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

class StandInPort : public ::testing::Test {
 protected:
  StandInPort() {
    memory_.Write(0x10, 0x11111111);
    memory_.Write(0xFFC, 0x22222222);
  }

  std::string Answer(const std::string& request, bool gameRuns = true) const {
    const std::vector<std::byte> reply =
        standin::AnswerPortRequest(memory_, {gameRuns, "SLPS-25000"}, AsBytes(request));
    return {reinterpret_cast<const char*>(reply.data()), reply.size()};
  }

  std::vector<std::byte> bytes_ = std::vector<std::byte>(kMemoryBytes);
  standin::GuestMemory memory_{bytes_};
};

TEST_F(StandInPort, AnswersEveryCommandInOrderOrFailsTheWholeRequest) {
  const std::string serial = Le(11) + "SLPS-25000" + std::string(1, '\0');
  struct Case {
    const char* name;
    std::string request;
    bool gameRuns;
    std::string reply;
  };
  const Case cases[] = {
      {"nothing asked", Le(4), true, Framed(kOk)},
      {"serial and words", Framed(Op(0x0C) + Op(0x02) + Le(0x10) + Op(0x02) + Le(0xFFC)), true,
       Framed(kOk + serial + Le(0x11111111) + Le(0x22222222))},
      {"status", Framed(Op(0x0F)), true, Framed(kOk + Le(0))},
      {"status without a game", Framed(Op(0x0F)), false, Framed(kOk + Le(2))},
      {"a word without a game", Framed(Op(0x02) + Le(0x10)), false, Framed(kFailed)},
      {"the serial without a game", Framed(Op(0x0C)), false, Framed(kFailed)},
      {"a write without a game", Framed(Op(0x06) + Le(0x10) + Le(5)), false, Framed(kFailed)},
      {"a word past the memory", Framed(Op(0x02) + Le(0x10) + Op(0x02) + Le(0xFFD)), true, Framed(kFailed)},
      {"an unknown command", Framed(Op(0x0C) + Op(0x08)), true, Framed(kFailed)},
      {"a command cut off", Framed(Op(0x02) + Le(0x10).substr(0, 3)), true, Framed(kFailed)},
      {"a length that is not the request's", Le(99) + Op(0x0F), true, Framed(kFailed)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Answer(c.request, c.gameRuns), c.reply);
  }
  EXPECT_EQ(memory_.Read(0x10), 0x11111111u) << "no write was asked for";
}

TEST_F(StandInPort, WritesOnlyWhenTheWholeRequestSucceeds) {
  EXPECT_EQ(Answer(Framed(Op(0x06) + Le(0x10) + Le(5) + Op(0x06) + Le(0x1000) + Le(6))), Framed(kFailed));
  EXPECT_EQ(memory_.Read(0x10), 0x11111111u);

  EXPECT_EQ(Answer(Framed(Op(0x06) + Le(0x10) + Le(5) + Op(0x06) + Le(0xFFC) + Le(6) + Op(0x02) + Le(0x10))),
            Framed(kOk + Le(5)))
      << "a read sees the writes before it";
  EXPECT_EQ(memory_.Read(0x10), 5u);
  EXPECT_EQ(memory_.Read(0xFFC), 6u);
}

}  // namespace
}  // namespace velmorov
