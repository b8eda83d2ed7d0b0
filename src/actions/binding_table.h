// What the user gave rows to fire them with for this run, one table per kind
// of trigger (a key, a pad combo): a row has at most one trigger of a kind,
// a trigger serves one row, and each binding has an id unique for the run,
// by which a later message names it.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "actions/row_id.h"
#include "emulator/memory_action.h"

namespace velmorov {

enum class KeyAction : uint8_t {
  Press,       // "按一下": the same as a click
  ToggleLock,  // "锁定/解锁"
};

// What a trigger does: presses its row or toggles the row's lock, with the
// values its boxes held when the trigger was set.
struct RowFiring {
  RowId row;
  KeyAction action = KeyAction::Press;
  TakenAction taken;
};

// Binding derives from RowFiring and has an int id and the trigger at
// kTrigger, a pointer to its member.
template <typename Binding, auto kTrigger>
class BindingTable {
 public:
  // Keeps a prepared binding, in place of the row's earlier one.
  void Keep(const Binding& binding) {
    std::erase_if(bindings_, [&](const Binding& held) { return held.row == binding.row; });
    bindings_.push_back(binding);
    lastId_ = std::max(lastId_, binding.id);
  }
  // Removes the row's binding and gives it back, if it had one.
  std::optional<Binding> Clear(RowId row) {
    const auto found = std::ranges::find(bindings_, row, &Binding::row);
    if (found == bindings_.end()) return std::nullopt;
    const Binding cleared = *found;
    bindings_.erase(found);
    return cleared;
  }

  const Binding* OfRow(RowId row) const { return Find(row, &Binding::row); }
  const Binding* WithId(int id) const { return Find(id, &Binding::id); }
  const std::vector<Binding>& Bindings() const { return bindings_; }

 protected:
  template <typename Trigger>
  bool HeldByAnotherRow(RowId row, const Trigger& trigger) const {
    return std::ranges::any_of(bindings_,
                               [&](const Binding& held) { return held.*kTrigger == trigger && !(held.row == row); });
  }
  // A new id even for the row's own trigger, so that a message about the
  // binding it replaces finds nothing.
  int NextId() const { return lastId_ + 1; }

 private:
  template <typename Value, typename Member>
  const Binding* Find(const Value& value, Member member) const {
    const auto found = std::ranges::find(bindings_, value, member);
    return found == bindings_.end() ? nullptr : &*found;
  }

  std::vector<Binding> bindings_;
  int lastId_ = 0;
};

}  // namespace velmorov
