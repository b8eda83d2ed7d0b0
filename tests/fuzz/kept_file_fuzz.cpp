// The kept file over arbitrary bytes: every line comes back as it stood,
// and every line it uses is written so that it reads back the same.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "shell/kept_file.h"

using velmorov::KeptBinding;
using velmorov::KeptFile;
using velmorov::fuzz::Require;

namespace {

bool Same(const KeptBinding& a, const KeptBinding& b) {
  return a.row == b.row && a.action == b.action && a.key == b.key && a.combo == b.combo &&
         a.taken.words == b.taken.words && a.taken.action.count == b.taken.action.count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const KeptFile file = KeptFile::Parse(text);
  std::string expected(text);
  if (!expected.empty() && !expected.ends_with('\n')) expected.push_back('\n');
  Require(file.Text() == expected, "every line comes back as it stood", text);
  const KeptFile again = KeptFile::Parse(file.Text());
  Require(again.NotUnderstood() == file.NotUnderstood(), "a second reading understands the same lines", text);
  for (const KeptBinding& binding : file.Bindings()) {
    const auto written = KeptFile::Parse(velmorov::KeptLineOf(binding)).Bindings();
    Require(written.size() == 1 && Same(written.front(), binding), "a line used is written to read back the same",
            text);
  }
  return 0;
}
