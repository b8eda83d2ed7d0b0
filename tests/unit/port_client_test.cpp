#include "emulator/port_client.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "port_bytes.h"

namespace velmorov {
namespace {

using namespace std::chrono_literals;
using testing::Framed;
using testing::kFailed;
using testing::kOk;
using testing::Le;
using testing::Op;

using Clock = PortHost::Clock;

const std::string kStatus = Framed(Op(0x0F));
const std::string kRunning = Framed(kOk + Le(0));
// Not the clock's epoch, which a time never set also holds.
const Clock::time_point kStart = Clock::time_point{} + 10ms;

// The emulator's end of the port: it answers Status as it is told to, and
// every other request with the next reply the test gave it; with none left
// it stays silent. It keeps every request, by connection, and every
// deadline it was given.
class FakePort : public PortHost {
 public:
  NewConnection Connect(uint16_t slot, Clock::time_point deadline) override;
  Clock::time_point Now() const override { return now; }
  void CheckIdleAfter(Clock::duration delay) override { idleCheck = delay; }
  // Closes every connection made so far, as an emulator that quits, or
  // whose port is turned off and on, does.
  void DropConnections() { droppedBelow = requests.size(); }

  Clock::time_point now = kStart;
  Clock::duration connectTime{};  // how long a connect takes
  std::optional<PortFault> refuses;  // Off: nothing listens; Held: the queue is full
  std::optional<std::string> statusReply = kRunning;  // nullopt: held by another tool
  bool closesAfterReply = false;
  std::deque<std::string> replies;
  std::function<void()> whileReceiving;  // called as a reply is awaited
  size_t droppedBelow = 0;  // connections before this one are closed

  int open = 0;  // connections not yet closed by the client
  std::vector<uint16_t> slots;  // of every connect
  std::vector<std::vector<std::string>> requests;  // by connection
  std::set<Clock::time_point> deadlines;
  std::optional<Clock::duration> idleCheck;

  // Every request but the Status ones, in order.
  std::vector<std::string> Asked() const {
    std::vector<std::string> asked;
    for (const auto& connection : requests) {
      for (const std::string& request : connection) {
        if (request != kStatus) asked.push_back(request);
      }
    }
    return asked;
  }
};

class FakeConnection : public PortConnection {
 public:
  FakeConnection(FakePort& port, size_t index) : port_(port), index_(index) { ++port_.open; }
  ~FakeConnection() override { --port_.open; }

  PortIo Send(std::span<const std::byte> bytes, Clock::time_point deadline) override {
    port_.deadlines.insert(deadline);
    const std::string request(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    port_.requests[index_].push_back(request);
    if (Closed()) return PortIo::Ended;
    if (request == kStatus) {
      if (port_.statusReply) pending_ += *port_.statusReply;
    } else if (!port_.replies.empty()) {
      pending_ += port_.replies.front();
      port_.replies.pop_front();
    }
    return PortIo::Done;
  }

  // A byte at a time, as a trickling port gives them.
  Received Receive(std::span<std::byte> into, Clock::time_point deadline) override {
    port_.deadlines.insert(deadline);
    if (port_.whileReceiving) port_.whileReceiving();
    if (pending_.empty()) return {Closed() ? PortIo::Ended : PortIo::Late, 0};
    into[0] = static_cast<std::byte>(pending_[0]);
    pending_.erase(0, 1);
    if (pending_.empty() && port_.closesAfterReply) closed_ = true;
    return {PortIo::Done, 1};
  }

 private:
  bool Closed() const { return closed_ || index_ < port_.droppedBelow; }

  FakePort& port_;
  size_t index_;
  std::string pending_;
  bool closed_ = false;
};

NewConnection FakePort::Connect(uint16_t slot, Clock::time_point deadline) {
  slots.push_back(slot);
  deadlines.insert(deadline);
  now += connectTime;
  if (refuses) return {nullptr, *refuses};
  requests.emplace_back();
  return {std::make_unique<FakeConnection>(*this, requests.size() - 1), PortFault::None};
}

const std::string kSerial = "SLPS-25000";
// A reply to the serial and two words.
const std::string kTwoWords = Framed(kOk + Le(10) + kSerial + Le(0x00110000) + Le(256));
const std::string kOneWord = Framed(kOk + Le(10) + kSerial + Le(0x00110000));
const std::string kReadOne = Framed(Op(0x0C) + Op(0x02) + Le(0x003D3E20));
const std::string kWriteOne = Framed(Op(0x06) + Le(0x0010081C) + Le(1));
constexpr std::array<WordWrite, 1> kOneWrite{{{0x2010081C, 1}}};
constexpr auto kLimit = kWindowPortLimit;

class PortClientTest : public ::testing::Test {
 protected:
  // A use of the port as a press makes one.
  std::shared_ptr<const ConsoleRoute> Route(PortTarget target = {}) { return client_.Open(target, kLimit).route; }
  PortFault Fault(PortTarget target = {}) { return client_.Open(target, kLimit).fault; }

  // Reads two words of the memory, an unaligned address and one outside.
  std::pair<std::array<std::optional<uint32_t>, 4>, std::optional<std::string>> ReadFour() {
    constexpr std::array<uint32_t, 4> kAddresses{0x203D3E20, 0x1FFFFFFC, 0x20000002, 0x2010081C};
    std::array<std::optional<uint32_t>, 4> values{1, 2, 3, 4};
    const auto serial = client_.Read(kAddresses, values, port_.now + kLimit);
    return {values, serial};
  }
  std::pair<std::optional<uint32_t>, std::optional<std::string>> ReadOne() {
    std::array<std::optional<uint32_t>, 1> value{7};
    const auto serial = client_.Read(std::array<uint32_t, 1>{0x203D3E20}, value, port_.now + kLimit);
    return {value[0], serial};
  }
  bool WriteOne() { return client_.Write(kOneWrite, port_.now + kLimit); }

  FakePort port_;
  PortClient client_{port_};
};

TEST_F(PortClientTest, AReadAsksForTheSerialAndOnlyTheWordsOfTheConsoleMemoryAndTellsItsOwnSerial) {
  port_.replies = {kTwoWords, Framed(kOk + Le(10) + "SLUS-20001" + Le(1) + Le(2))};
  using Values = std::array<std::optional<uint32_t>, 4>;
  EXPECT_EQ(ReadFour(), std::pair(Values{0x00110000, std::nullopt, std::nullopt, 256}, std::optional(kSerial)));
  EXPECT_EQ(ReadFour().second, "SLUS-20001");
  EXPECT_EQ(port_.requests, (std::vector<std::vector<std::string>>{
                                {kStatus, Framed(Op(0x0C) + Op(0x02) + Le(0x003D3E20) + Op(0x02) + Le(0x0010081C)),
                                 Framed(Op(0x0C) + Op(0x02) + Le(0x003D3E20) + Op(0x02) + Le(0x0010081C))}}))
      << "one Status for the connection, then one request a read";
}

// While another tool holds the port, the emulator takes the connection and
// queues what is sent on it, to run it once that tool leaves: a write sent
// then would land long after its press gave up.
TEST_F(PortClientTest, NothingButStatusGoesOnAConnectionUntilTheEmulatorAnswersIt) {
  port_.statusReply = std::nullopt;
  EXPECT_EQ(Fault(), PortFault::Silent);
  EXPECT_FALSE(WriteOne());
  EXPECT_EQ(ReadOne(), std::pair(std::optional<uint32_t>(), std::optional<std::string>("")));
  EXPECT_EQ(port_.requests, (std::vector<std::vector<std::string>>{{kStatus}}));
  EXPECT_EQ(port_.open, 0) << "the connection is closed, never reused";

  // Asked again once a second; the other tool has left, and any whole reply
  // to Status opens the connection, a failure included.
  port_.statusReply = Framed(kFailed);
  port_.now += kPortRetryDelay;
  port_.replies = {Framed(kOk)};
  EXPECT_TRUE(WriteOne());
  EXPECT_EQ(port_.requests.back(), (std::vector<std::string>{kStatus, kWriteOne}));
}

TEST_F(PortClientTest, AReadTakesNothingFromAReplyThatFailedAndDropsTheConnectionWhenItIsNotOne) {
  struct Case {
    const char* name;
    std::deque<std::string> replies;
    bool keepsConnection;
    bool retriesAtOnce;
  };
  const Case cases[] = {
      {"no game: the port failed the request", {Framed(kFailed), Framed(kFailed)}, true, true},
      {"a reply without the word", {Framed(kOk + Le(10) + kSerial)}, false, false},
      {"a reply that says it is too long", {Le(1000) + kOk}, false, false},
      {"no reply in time: the emulator is slow", {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port_ = {};
    PortClient client(port_);
    port_.replies = c.replies;
    std::array<std::optional<uint32_t>, 1> value{7};
    EXPECT_EQ(client.Read(std::array<uint32_t, 1>{0x203D3E20}, value, port_.now + kLimit), "");
    EXPECT_EQ(value[0], std::nullopt);
    EXPECT_EQ(port_.open, c.keepsConnection ? 1 : 0);
    port_.now += 999ms;
    EXPECT_EQ(client.Open({}, kLimit).fault == PortFault::None, c.retriesAtOnce);
    port_.now += 1ms;
    EXPECT_EQ(client.Open({}, kLimit).fault, PortFault::None);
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
    EXPECT_EQ(client.Write(words, port_.now + kLimit), c.written);
    EXPECT_EQ(port_.Asked(), std::vector{request});
  }
}

TEST_F(PortClientTest, AWriteWithAWordOutsideTheConsoleMemorySendsNothing) {
  for (const uint32_t outside : {0x1FFFFFFCu, 0x22000000u, 0x20000001u}) {
    SCOPED_TRACE(outside);
    const std::array<WordWrite, 2> words{{{0x2010081C, 1}, {outside, 2}}};
    EXPECT_FALSE(client_.Write(words, port_.now + kLimit));
  }
  EXPECT_TRUE(port_.slots.empty());
}

// Nothing listening, or a queue full of other tools' connections.
TEST_F(PortClientTest, ARefusingPortIsAskedAgainOnlyOnceASecondAndTakenAsBeforeUntilThen) {
  for (const PortFault refusal : {PortFault::Off, PortFault::Held}) {
    SCOPED_TRACE(static_cast<int>(refusal));
    port_ = {};
    PortClient client(port_);
    port_.refuses = refusal;
    EXPECT_EQ(client.Open({}, kLimit).fault, refusal);
    port_.now += 500ms;
    std::array<std::optional<uint32_t>, 1> value;
    EXPECT_EQ(client.Read(std::array<uint32_t, 1>{0x203D3E20}, value, port_.now + kLimit), "");
    port_.now += 499ms;
    EXPECT_FALSE(client.Write(kOneWrite, port_.now + kLimit));
    EXPECT_EQ(client.Open({}, kLimit).fault, refusal);
    EXPECT_EQ(port_.slots.size(), 1u);

    port_.now += 1ms;
    port_.refuses.reset();
    EXPECT_EQ(client.Open({}, kLimit).fault, PortFault::None);
    EXPECT_EQ(port_.slots.size(), 2u);
  }
}

TEST_F(PortClientTest, ConnectsToTheSlotTheEmulatorsSettingsGiveAndNotAtAllWhenTheyTurnThePortOff) {
  EXPECT_EQ(Fault({{false, 28011}}), PortFault::Off);
  EXPECT_TRUE(port_.slots.empty());
  EXPECT_NE(Route({{true, 28011}}), nullptr);
  EXPECT_NE(Route({{true, 28011}}), nullptr);
  EXPECT_NE(Route({{true, 30000}}), nullptr);
  EXPECT_EQ(port_.slots, (std::vector<uint16_t>{28011, 30000}));
  EXPECT_EQ(port_.open, 1) << "the connection to the old slot is closed";
}

// Connecting, the Status, the request and its reply share the one deadline
// of the use, however many calls they take, and however long connecting.
TEST_F(PortClientTest, EveryStepOfAUseHasTheDeadlineTheUseWasGiven) {
  port_.connectTime = 20ms;
  port_.replies = {kOneWord, Framed(kOk)};
  const auto route = Route();
  ASSERT_NE(route, nullptr);
  port_.now += 30ms;  // the press went on meanwhile
  std::array<std::optional<uint32_t>, 1> value;
  EXPECT_EQ(route->Read(std::array<uint32_t, 1>{0x203D3E20}, value), kSerial);
  EXPECT_TRUE(route->Write(kOneWrite));
  EXPECT_EQ(port_.deadlines, std::set{kStart + kLimit});
}

// Builds before the serial command also fail Status, which came later.
TEST_F(PortClientTest, AnEmulatorWithoutTheSerialCommandIsAskedAgainWithoutItAndLocksGoWithoutTheGameCheck) {
  port_.statusReply = Framed(kFailed);
  port_.replies = {Framed(kFailed), Framed(kOk + Le(0x00110000)), Framed(kOk + Le(0x00120000))};
  EXPECT_EQ(ReadOne(), std::pair(std::optional<uint32_t>(0x00110000), std::optional<std::string>()));
  EXPECT_EQ(ReadOne(), std::pair(std::optional<uint32_t>(0x00120000), std::optional<std::string>()));
  const std::string plain = Framed(Op(0x02) + Le(0x003D3E20));
  EXPECT_EQ(port_.Asked(), (std::vector<std::string>{kReadOne, plain, plain}))
      << "asked without the serial from then on";

  // With no game it fails both: no game is told, and no word.
  port_ = {};
  port_.statusReply = Framed(kFailed);
  PortClient client(port_);
  port_.replies = {Framed(kFailed), Framed(kFailed)};
  std::array<std::optional<uint32_t>, 1> value;
  EXPECT_EQ(client.Read(std::array<uint32_t, 1>{0x203D3E20}, value, port_.now + kLimit), "");
  EXPECT_EQ(value[0], std::nullopt);
  // Nothing was learnt: a build that has the serial command but not Status
  // tells its game once one runs.
  port_.replies = {kOneWord};
  EXPECT_EQ(client.Read(std::array<uint32_t, 1>{0x203D3E20}, value, port_.now + kLimit), kSerial);
  EXPECT_EQ(port_.Asked(), (std::vector<std::string>{kReadOne, plain, kReadOne}));
}

// An emulator that answers Status has the serial command: a request holding
// it fails only while no game runs, and a game that starts just then would
// answer a request without it, pass the emulator for an old build and take
// the game check from the locks for good.
TEST_F(PortClientTest, AnEmulatorThatAnswersStatusIsNeverAskedWithoutTheSerial) {
  port_.replies = {Framed(kFailed), kOneWord};
  EXPECT_EQ(ReadOne(), std::pair(std::optional<uint32_t>(), std::optional<std::string>("")));
  EXPECT_EQ(ReadOne(), std::pair(std::optional<uint32_t>(0x00110000), std::optional(kSerial)));
  EXPECT_EQ(port_.Asked(), (std::vector<std::string>{kReadOne, kReadOne}));
}

// Builds before Status closed the connection after every reply: each
// request then goes on a connection of its own, made at once.
TEST_F(PortClientTest, AnEmulatorThatClosesAfterEveryReplyIsConnectedAgainAtOnceForEachRequest) {
  port_.statusReply = Framed(kFailed);
  port_.closesAfterReply = true;
  port_.replies = {Framed(kFailed), Framed(kOk + Le(0x00110000)), Framed(kOk), Framed(kOk)};
  EXPECT_EQ(ReadOne(), std::pair(std::optional<uint32_t>(0x00110000), std::optional<std::string>()));
  EXPECT_TRUE(WriteOne());
  EXPECT_TRUE(WriteOne());
  const std::string plain = Framed(Op(0x02) + Le(0x003D3E20));
  EXPECT_EQ(port_.requests, (std::vector<std::vector<std::string>>{
                                {kStatus, kReadOne}, {kReadOne}, {plain}, {kWriteOne}, {kWriteOne}}));
  EXPECT_EQ(port_.open, 0);
}

// Only a connection that ends right after a failed Status is a build that
// closes after every reply. One that ends right after Status was answered,
// or later, is an emulator that went away (it quit, or its port was turned
// off and on): the next connection shakes hands again, so that a write never
// waits in the queue of a port another tool holds by then.
TEST_F(PortClientTest, AConnectionThatEndsAfterAnAnsweredStatusOrAnyRequestIsAnEmulatorThatWentAway) {
  struct Case {
    const char* name;
    std::string statusReply;
    std::deque<std::string> repliesBeforeTheEnd;
  };
  const Case cases[] = {
      {"right after Status was answered", kRunning, {}},
      {"after a request, on a build that fails Status", Framed(kFailed), {kOneWord}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port_ = {};
    PortClient client(port_);
    port_.statusReply = c.statusReply;
    port_.replies = c.repliesBeforeTheEnd;
    EXPECT_EQ(client.Open({}, kLimit).fault, PortFault::None);
    std::array<std::optional<uint32_t>, 1> value;
    for (size_t i = 0; i < c.repliesBeforeTheEnd.size(); ++i) {
      client.Read(std::array<uint32_t, 1>{0x203D3E20}, value, port_.now + kLimit);
    }
    port_.DropConnections();
    port_.replies = {kOneWord};
    EXPECT_EQ(client.Read(std::array<uint32_t, 1>{0x203D3E20}, value, port_.now + kLimit), kSerial);
    EXPECT_EQ(port_.requests.back(), (std::vector<std::string>{kStatus, kReadOne}));

    port_.DropConnections();
    port_.statusReply = std::nullopt;  // another tool holds the port now
    EXPECT_FALSE(client.Write(kOneWrite, port_.now + kLimit));
    EXPECT_EQ(port_.requests.back(), std::vector{kStatus});
  }
}

// What the client learnt of a build that closes after every reply, and
// lacks the serial command, holds for that emulator process on that slot
// only: a current build met afterwards shakes hands and tells its game.
TEST_F(PortClientTest, AnotherEmulatorProcessAnotherSlotOrAPortThatStoppedAnsweringIsMetAfresh) {
  struct Case {
    const char* name;
    std::function<PortTarget(PortClient&, FakePort&)> meanwhile;  // gives the target met next
  };
  const Case cases[] = {
      {"another emulator process", [](PortClient&, FakePort&) { return PortTarget{{}, 2}; }},
      {"another slot", [](PortClient&, FakePort&) { return PortTarget{{true, 30000}, 1}; }},
      {"nothing listened for a while",
       [](PortClient& client, FakePort& port) {
         port.refuses = PortFault::Off;
         EXPECT_EQ(client.Open({{}, 1}, kLimit).fault, PortFault::Off);
         port.refuses.reset();
         port.now += kPortRetryDelay;
         return PortTarget{{}, 1};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    port_ = {};
    PortClient client(port_);
    port_.statusReply = Framed(kFailed);
    port_.closesAfterReply = true;
    port_.replies = {Framed(kFailed), Framed(kOk + Le(0x00110000))};
    std::array<std::optional<uint32_t>, 1> value;
    ASSERT_NE(client.Open({{}, 1}, kLimit).route, nullptr);
    EXPECT_EQ(client.Read(std::array<uint32_t, 1>{0x203D3E20}, value, port_.now + kLimit), std::nullopt);

    const PortTarget next = c.meanwhile(client, port_);
    port_.statusReply = kRunning;
    port_.closesAfterReply = false;
    port_.replies = {kOneWord};
    const auto route = client.Open(next, kLimit).route;
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->Read(std::array<uint32_t, 1>{0x203D3E20}, value), kSerial);
    EXPECT_EQ(port_.requests.back(), (std::vector<std::string>{kStatus, kReadOne}));
  }
}

TEST_F(PortClientTest, ClosesTheConnectionAfterTwoIdleSecondsAndOnlyChecksWhileOneIsOpen) {
  EXPECT_EQ(Fault(), PortFault::None);
  EXPECT_EQ(port_.idleCheck, kPortIdleLimit);

  port_.now += 1500ms;
  port_.replies = {Framed(kOk)};
  EXPECT_TRUE(WriteOne());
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

  // Closed for idleness, not for a fault: the next use connects at once,
  // and that connection, as every one, begins with Status.
  EXPECT_EQ(Fault(), PortFault::None);
  EXPECT_EQ(port_.slots.size(), 2u);
  EXPECT_EQ(port_.requests.back(), std::vector{kStatus});
}

// The lock thread's exchange with a slow emulator may outlast the idle limit:
// the check then comes again, or the connection would stay open for good.
TEST_F(PortClientTest, AnIdleCheckThatMeetsAnExchangeChecksAgainLater) {
  EXPECT_EQ(Fault(), PortFault::None);
  port_.idleCheck.reset();
  port_.now += kPortIdleLimit;
  port_.whileReceiving = [&] {
    if (!port_.idleCheck) client_.CloseIfIdle();
  };
  port_.replies = {Framed(kOk)};
  EXPECT_TRUE(WriteOne());
  EXPECT_EQ(port_.idleCheck, kPortIdleLimit);
  EXPECT_EQ(port_.open, 1);
  port_.now += kPortIdleLimit;
  client_.CloseIfIdle();
  EXPECT_EQ(port_.open, 0);
}

// A check that runs as the client goes must not set the timer again: it
// would fire on a host that is gone.
TEST_F(PortClientTest, OnceStoppedNothingAsksForAnotherIdleCheck) {
  EXPECT_EQ(Fault(), PortFault::None);
  port_.idleCheck.reset();
  client_.StopIdleChecks();
  port_.now += 500ms;
  client_.CloseIfIdle();
  port_.now += kPortIdleLimit;
  client_.CloseIfIdle();
  EXPECT_EQ(port_.idleCheck, std::nullopt);
}

// The lock thread may wait a second for a slow reply; a press that comes
// meanwhile gives up within its own deadline and sends nothing.
TEST_F(PortClientTest, APressThatFindsAnotherExchangeUnderWayWaitsNoLongerThanItsDeadline) {
  EXPECT_EQ(Fault(), PortFault::None);
  std::promise<void> receiving, release;
  std::future<void> released = release.get_future();
  bool first = true;
  port_.whileReceiving = [&] {
    if (!std::exchange(first, false)) return;
    receiving.set_value();
    released.wait();
  };
  port_.replies = {kOneWord};
  auto cycle = std::async(std::launch::async, [&] {
    std::array<std::optional<uint32_t>, 1> value;
    return client_.Read(std::array<uint32_t, 1>{0x203D3E20}, value, port_.now + kLockPortLimit);
  });
  receiving.get_future().wait();

  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(client_.Write(kOneWrite, port_.now + 50ms));
  EXPECT_EQ(Fault(), PortFault::Busy) << "the port is not held by another tool";
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  release.set_value();
  EXPECT_EQ(cycle.get(), kSerial);
  EXPECT_EQ(port_.Asked(), std::vector{kReadOne});
}

}  // namespace
}  // namespace velmorov
