/*
 * Wraps each process the inner opener gives in a decorator that bumps one counter per call and
 * then forwards the call. A caller runs a press, then uses Take to get the waits, reads, writes
 * and look-ups it made. Every wrapped process holds a reference to the opener's single CallCounts,
 * so the opener must outlive them.
 */
#include "counting_process.h"

#include <memory>
#include <utility>

namespace velmorov::bench {

namespace {

class CountingProcess final : public EmulatorProcess {
 public:
  CountingProcess(std::shared_ptr<const EmulatorProcess> inner, CallCounts& counts)
      : inner_(std::move(inner)), counts_(counts) {}

  bool IsRunning() const override {
    ++counts_.waits;
    return inner_->IsRunning();
  }
  bool Read(uint64_t address, std::span<std::byte> into) const override {
    ++counts_.reads;
    return inner_->Read(address, into);
  }
  bool Write(uint64_t address, std::span<const std::byte> from) const override {
    ++counts_.writes;
    return inner_->Write(address, from);
  }
  std::optional<uint64_t> MainModuleBase() const override {
    ++counts_.lookups;
    return inner_->MainModuleBase();
  }
  bool IsCommitted(uint64_t address, uint64_t size) const override {
    ++counts_.lookups;
    return inner_->IsCommitted(address, size);
  }

 private:
  std::shared_ptr<const EmulatorProcess> inner_;
  CallCounts& counts_;
};

}  // namespace

std::string CallCounts::Text() const {
  const auto count = [](int n, const char* one, const char* many) { return std::to_string(n) + (n == 1 ? one : many); };
  // For {1, 2, 1, 0} the text is "1 wait, 2 reads, 1 write"; the look-ups are added only when
  // there are some.
  std::string text = count(waits, " wait, ", " waits, ") + count(reads, " read, ", " reads, ") +
                     count(writes, " write", " writes");
  if (lookups != 0) text += ", " + count(lookups, " look-up", " look-ups");
  return text;
}

OpenedProcess CountingOpener::Open(uint32_t processId) const {
  OpenedProcess opened = inner_.Open(processId);
  // A failed open is returned unwrapped, so nothing counts against a missing process.
  if (opened.process) opened.process = std::make_shared<CountingProcess>(std::move(opened.process), counts_);
  return opened;
}

// Returns the tally and zeroes it in one step, so each Take holds only the calls made since the
// one before.
CallCounts CountingOpener::Take() const { return std::exchange(counts_, {}); }

}  // namespace velmorov::bench
