#include "emulator/port_client.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "port_bytes.h"

namespace velmorov {
namespace {

using namespace std::chrono_literals;
using testing::AsBytes;
using testing::Framed;
using testing::kFailed;
using testing::kOk;
using testing::Le;
using testing::Op;

// The emulator's end of the port: it keeps every request and answers each
// with the next reply the test gave it; with none left it stays silent.
class FakePort : public PortHost {
 public:
  std::unique_ptr<PortConnection> Connect() override;
  Clock::time_point Now() const override { return now; }
  void CheckIdleAfter(Clock::duration delay) override { idleCheck = delay; }

  Clock::time_point now{};
  bool refuses = false;
  int connects = 0;
  int open = 0;  // connections not yet closed by the client
  std::deque<std::string> replies;
  std::vector<std::string> requests;
  std::optional<Clock::duration> idleCheck;
  std::function<void()> whileConnecting;
};

class FakeConnection : public PortConnection {
 public:
  explicit FakeConnection(FakePort& port) : port_(port) { ++port_.open; }
  ~FakeConnection() override { --port_.open; }

  bool Send(std::span<const std::byte> bytes) override {
    port_.requests.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (port_.replies.empty()) return true;
    pending_ += port_.replies.front();
    port_.replies.pop_front();
    return true;
  }

  bool Receive(std::span<std::byte> into) override {
    if (pending_.size() < into.size()) return false;
    std::memcpy(into.data(), pending_.data(), into.size());
    pending_.erase(0, into.size());
    return true;
  }

 private:
  FakePort& port_;
  std::string pending_;
};

std::unique_ptr<PortConnection> FakePort::Connect() {
  ++connects;
  if (whileConnecting) whileConnecting();
  if (refuses) return nullptr;
  return std::make_unique<FakeConnection>(*this);
}

const std::string kSerial = "SLPS-25000";
// A reply to the serial and two words.
const std::string kTwoWords = Framed(kOk + Le(10) + kSerial + Le(0x00110000) + Le(256));

class PortClientTest : public ::testing::Test {
 protected:
  // Reads two words of the memory, an unaligned address and one outside.
  std::array<std::optional<uint32_t>, 4> ReadFour() const {
    constexpr std::array<uint32_t, 4> kAddresses{0x203D3E20, 0x1FFFFFFC, 0x20000002, 0x2010081C};
    std::array<std::optional<uint32_t>, 4> values{1, 2, 3, 4};
    client_.Read(kAddresses, values);
    return values;
  }

  FakePort port_;
  PortClient client_{port_};
};

TEST_F(PortClientTest, AReadAsksForTheSerialAndOnlyTheWordsOfTheConsoleMemoryInOneRequest) {
  port_.replies = {kTwoWords};
  using Values = std::array<std::optional<uint32_t>, 4>;
  EXPECT_EQ(ReadFour(), (Values{0x00110000, std::nullopt, std::nullopt, 256}));
  EXPECT_EQ(client_.GameSerial(), kSerial);
  ASSERT_EQ(port_.requests.size(), 1u);
  EXPECT_EQ(port_.requests[0], Framed(Op(0x0C) + Op(0x02) + Le(0x003D3E20) + Op(0x02) + Le(0x0010081C)));
}

TEST_F(PortClientTest, AReadTakesNothingFromAReplyThatFailedAndDropsTheConnectionWhenItIsNotOne) {
  struct Case {
    const char* name;
    std::deque<std::string> replies;
    std::optional<std::string> serial;
    bool keepsConnection;
  };
  const Case cases[] = {
      {"no game: the port failed the request", {Framed(kFailed)}, "", true},
      {"a reply without the word", {Framed(kOk + Le(10) + kSerial)}, std::nullopt, false},
      {"a reply that says it is too long", {Le(1000) + kOk}, std::nullopt, false},
      {"no reply", {}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port_ = {};
    PortClient client(port_);
    std::array<std::optional<uint32_t>, 1> value{7};
    port_.replies = c.replies;
    client.Read(std::array<uint32_t, 1>{0x203D3E20}, value);
    EXPECT_EQ(value[0], std::nullopt);
    EXPECT_EQ(client.GameSerial(), c.serial);
    EXPECT_EQ(port_.open, c.keepsConnection ? 1 : 0);
    // A broken exchange is a silent port: not asked again for a second.
    port_.replies = {kTwoWords};
    port_.now += 999ms;
    EXPECT_EQ(client.Answers(), c.keepsConnection);
    port_.now += 1ms;
    EXPECT_TRUE(client.Answers());
    EXPECT_EQ(port_.connects, c.keepsConnection ? 1 : 2);
  }
}

TEST_F(PortClientTest, AWriteSendsEveryWordInOneRequestAndTrustsOnlyAnOk) {
  const std::array<WordWrite, 2> words{{{0x2010081C, 0x100}, {0x21FFFFFC, 0xFFFFFFFF}}};
  const std::string request = Framed(Op(0x06) + Le(0x0010081C) + Le(0x100) + Op(0x06) + Le(0x01FFFFFC) + Le(0xFFFFFFFF));
  struct Case {
    const char* name;
    std::deque<std::string> replies;
    bool written;
  };
  const Case cases[] = {
      {"OK", {Framed(kOk)}, true},
      {"failed", {Framed(kFailed)}, false},
      {"OK with a result", {Framed(kOk + Le(0))}, false},
      {"no reply", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port_ = {};
    PortClient client(port_);
    port_.replies = c.replies;
    EXPECT_EQ(client.Write(words), c.written);
    EXPECT_EQ(port_.requests, std::vector{request});
  }
}

TEST_F(PortClientTest, AWriteWithAWordOutsideTheConsoleMemorySendsNothing) {
  for (const uint32_t outside : {0x1FFFFFFCu, 0x22000000u, 0x20000001u}) {
    SCOPED_TRACE(outside);
    const std::array<WordWrite, 2> words{{{0x2010081C, 1}, {outside, 2}}};
    EXPECT_FALSE(client_.Write(words));
  }
  EXPECT_TRUE(port_.requests.empty());
  EXPECT_EQ(port_.connects, 0);
}

TEST_F(PortClientTest, ARefusingPortIsAskedAgainOnlyOnceASecond) {
  port_.refuses = true;
  EXPECT_FALSE(client_.Answers());
  port_.now += 500ms;
  EXPECT_EQ(ReadFour(), (std::array<std::optional<uint32_t>, 4>{}));
  EXPECT_EQ(client_.GameSerial(), std::nullopt);
  port_.now += 499ms;
  EXPECT_FALSE(client_.Write(std::array<WordWrite, 1>{{{0x2010081C, 1}}}));
  EXPECT_EQ(port_.connects, 1);

  port_.now += 1ms;
  port_.refuses = false;
  EXPECT_TRUE(client_.Answers());
  EXPECT_EQ(port_.connects, 2);
}

TEST_F(PortClientTest, ClosesTheConnectionAfterTwoIdleSecondsAndOnlyChecksWhileOneIsOpen) {
  EXPECT_TRUE(client_.Answers());
  EXPECT_EQ(port_.idleCheck, kPortIdleLimit);

  port_.now += 1500ms;
  port_.replies = {Framed(kOk)};
  EXPECT_TRUE(client_.Write(std::array<WordWrite, 1>{{{0x2010081C, 1}}}));
  port_.idleCheck.reset();
  port_.now += 500ms;  // the first check: used 0.5 s ago
  client_.CloseIfIdle();
  EXPECT_EQ(port_.open, 1);
  EXPECT_EQ(port_.idleCheck, 1500ms);

  port_.idleCheck.reset();
  port_.now += 1500ms;
  client_.CloseIfIdle();
  EXPECT_EQ(port_.open, 0);
  EXPECT_EQ(port_.idleCheck, std::nullopt) << "nothing to check while closed";
  client_.CloseIfIdle();
  EXPECT_EQ(port_.idleCheck, std::nullopt);

  // Closed for idleness, not for a fault: the next use connects at once.
  EXPECT_TRUE(client_.Answers());
  EXPECT_EQ(port_.connects, 2);
}

TEST_F(PortClientTest, AThreadThatFindsAnotherConnectingDoesNotWaitForIt) {
  std::promise<void> connecting, release;
  port_.whileConnecting = [&] {
    connecting.set_value();
    release.get_future().wait();
  };
  auto first = std::async(std::launch::async, [&] { return client_.Answers(); });
  connecting.get_future().wait();

  EXPECT_FALSE(client_.Answers());
  EXPECT_EQ(ReadFour(), (std::array<std::optional<uint32_t>, 4>{}));
  EXPECT_EQ(port_.connects, 1);

  release.set_value();
  EXPECT_TRUE(first.get());
  port_.whileConnecting = nullptr;
  port_.replies = {kTwoWords};
  EXPECT_EQ(ReadFour()[0], 0x00110000u);
}

}  // namespace
}  // namespace velmorov
