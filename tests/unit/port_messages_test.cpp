/*
 * Checks how PortRequest turns commands into the framed bytes sent to the console port, and how
 * ReadPortReply and PortReplyLength judge a reply against the request that asked for it. A
 * request's commands decide the exact shape its reply must have: a serial command adds a
 * length-prefixed text, each ReadWord adds one 4-byte word, and writes add nothing. A reply is
 * rejected as a whole (nullopt) if its framing, status byte or results differ from that shape in
 * any way. A failed reply is taken only as the status byte alone.
 */
#include "emulator/port_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "port_bytes.h"

namespace velmorov {
namespace {

using testing::AsBytes;
using testing::Framed;
using testing::kFailed;
using testing::kNul;
using testing::kOk;
using testing::Le;
using testing::Op;

// The request a lock cycle or a read sends: the serial, then two words.
PortRequest SerialAndTwoWords() {
  // The order of the calls is the order of the commands in the bytes, and so the order of the
  // results a reply must carry: the serial first, then the words in the order they were asked.
  PortRequest request;
  request.GameSerial();
  request.ReadWord(0x003D3E20);
  request.ReadWord(0x0010081C);
  return request;
}

TEST(PortRequest, PutsTheCommandsBackToBackBehindTheirTotalLength) {
  PortRequest writes;
  writes.WriteWord(0x0010081C, 0x100);
  writes.WriteWord(0x01FFFFFC, 0xFFFFFFFF);
  PortRequest status;
  status.Status();
  struct Case {
    const char* name;
    const PortRequest& request;
    std::string bytes;
  };
  // Even an empty request is framed: its length of 4 counts only the length field itself.
  const Case cases[] = {
      {"nothing", PortRequest{}, Le(4)},
      {"serial and reads", SerialAndTwoWords(),
       Framed(Op(0x0C) + Op(0x02) + Le(0x003D3E20) + Op(0x02) + Le(0x0010081C))},
      {"writes", writes, Framed(Op(0x06) + Le(0x0010081C) + Le(0x100) + Op(0x06) + Le(0x01FFFFFC) + Le(0xFFFFFFFF))},
      {"status", status, Framed(Op(0x0F))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = c.request.Bytes();
    EXPECT_EQ(std::vector(bytes.begin(), bytes.end()), AsBytes(c.bytes));
  }
}

TEST(PortReply, TakesResultsOnlyFromAReplyThatMatchesItsRequestExactly) {
  const std::string serial = "SLPS-25000";
  const std::string words = Le(0x00110000) + Le(256);
  const PortReply good{true, {0x00110000, 256}, {serial}};
  struct Case {
    const char* name;
    std::string reply;
    std::optional<PortReply> read;
  };
  // For the first case the total is 4 (length) + 1 (status) + 4 (serial length) + 10 (serial) + 8
  // (two words) = 27. That total is why a Le(26) head, or a reply cut to 26 bytes (which loses the
  // last byte of the final word), is refused.
  const Case cases[] = {
      {"serial without a NUL", Framed(kOk + Le(10) + serial + words), good},
      {"serial with its NUL", Framed(kOk + Le(11) + serial + kNul + words), good},
      {"no serial", Framed(kOk + Le(0) + words), PortReply{true, {0x00110000, 256}, {""}}},
      {"a serial of the longest length", Framed(kOk + Le(kMaxPortText) + std::string(kMaxPortText, 'S') + words),
       PortReply{true, {0x00110000, 256}, {std::string(kMaxPortText, 'S')}}},
      {"failed", Framed(kFailed), PortReply{}},

      {"empty", "", std::nullopt},
      {"shorter than its length", Le(5), std::nullopt},
      {"cut short in a word", Framed(kOk + Le(10) + serial + words).substr(0, 26), std::nullopt},
      {"trailing bytes beyond its length", Framed(kOk + Le(10) + serial + words) + Op(0x01), std::nullopt},
      {"length counts a byte past the results", Le(28) + kOk + Le(10) + serial + words + kNul, std::nullopt},
      {"length says one byte less", Le(26) + kOk + Le(10) + serial + words, std::nullopt},
      {"length of 0", Le(0) + kOk, std::nullopt},
      {"length of the whole address space", Le(0xFFFFFFFF) + kOk, std::nullopt},
      {"failed with results", Framed(kFailed + Le(10) + serial + words), std::nullopt},
      {"neither OK nor failed", Framed(Op(0x01) + Le(10) + serial + words), std::nullopt},
      {"OK without results", Framed(kOk), std::nullopt},
      {"one word too few", Framed(kOk + Le(10) + serial + Le(1)), std::nullopt},
      {"one word too many", Framed(kOk + Le(10) + serial + words + Le(1)), std::nullopt},
      {"a serial longer than allowed", Framed(kOk + Le(kMaxPortText + 1) + std::string(kMaxPortText + 1, 'S') + words),
       std::nullopt},
      {"a serial length past the reply's end", Framed(kOk + Le(40) + serial + words), std::nullopt},
      {"a NUL inside the serial", Framed(kOk + Le(11) + "SLPS" + kNul + "25000" + words), std::nullopt},
      {"a control byte in the serial", Framed(kOk + Le(10) + "SLPS\n25000" + words), std::nullopt},
  };
  // The one request expects a serial and two words, so each case is judged against that shape.
  const PortRequest request = SerialAndTwoWords();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadPortReply(request, AsBytes(c.reply)), c.read);
  }
}

TEST(PortReply, AWriteIsAnsweredByTheStatusAlone) {
  PortRequest request;
  request.WriteWord(0x0010081C, 0x100);
  // A write's reply must be the OK byte alone; an extra result word makes it malformed rather than
  // successful.
  EXPECT_EQ(ReadPortReply(request, AsBytes(Framed(kOk))), (PortReply{true, {}, {}}));
  EXPECT_EQ(ReadPortReply(request, AsBytes(Framed(kFailed))), PortReply{});
  EXPECT_EQ(ReadPortReply(request, AsBytes(Framed(kOk + Le(0)))), std::nullopt);
}

// The first 4 bytes decide how much more is read: never more than the
// longest reply the request can have.
TEST(PortReply, ItsLengthIsBoundedByTheRequestBeforeTheRestIsRead) {
  const PortRequest request = SerialAndTwoWords();
  // Shortest is 17: length, status, serial length and two words. Longest adds kMaxPortText bytes
  // of serial. A length of 5 is also taken, since it is a failed reply: the length field plus the
  // status byte.
  const uint32_t shortest = 5 + 4 + 4 + 4, longest = shortest + kMaxPortText;
  struct Case {
    uint32_t length;
    bool taken;
  };
  const Case cases[] = {
      {0, false}, {4, false}, {5, true}, {6, false}, {shortest - 1, false}, {shortest, true},
      {longest, true}, {longest + 1, false}, {0xFFFFFFFF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const auto head = AsBytes(Le(c.length));
    // Only the 4-byte head is given, so the bound is decided before any further bytes would be
    // read.
    const std::optional<uint32_t> length = PortReplyLength(request, std::span<const std::byte, 4>(head.data(), 4));
    EXPECT_EQ(length, c.taken ? std::optional(c.length) : std::nullopt);
  }
}

}  // namespace
}  // namespace velmorov
