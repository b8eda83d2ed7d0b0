// CompareText over two arbitrary texts: a total order on unsigned bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "emulator/text.h"
#include "fuzz_check.h"

using velmorov::CompareText;
using velmorov::fuzz::Require;

namespace {

// What CompareText promises, computed independently of it.
int32_t ReferenceOrder(std::string_view a, std::string_view b) {
  const auto asUnsigned = [](char c) { return static_cast<unsigned char>(c); };
  if (std::ranges::lexicographical_compare(a, b, {}, asUnsigned, asUnsigned)) return -1;
  if (std::ranges::lexicographical_compare(b, a, {}, asUnsigned, asUnsigned)) return 1;
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  // Each text in a buffer of exactly its own size, so that AddressSanitizer
  // reports a read one byte past either end.
  const std::vector<char> first = input.ConsumeBytes<char>(input.ConsumeIntegralInRange<size_t>(0, size));
  const std::vector<char> second = input.ConsumeRemainingBytes<char>();
  const std::string_view a(first.data(), first.size());
  const std::string_view b(second.data(), second.size());

  const int32_t order = CompareText(a, b);
  Require(order == ReferenceOrder(a, b), "CompareText orders bytes as unsigned, a shorter prefix first");
  Require(CompareText(b, a) == -order, "CompareText is antisymmetric");
  Require((order == 0) == (a == b), "CompareText gives 0 exactly for equal texts");
  Require(CompareText(a, a) == 0, "CompareText gives 0 for a text and itself");
  Require(CompareText(std::string_view{}, b) == CompareText("", b), "an absent text is the empty text");
  return 0;
}
