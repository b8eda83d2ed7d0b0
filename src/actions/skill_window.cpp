#include "actions/skill_window.h"

namespace velmorov {

namespace {

// The game keeps one skill word per pad button, from 防御 at 2067D33C up to
// L2 at 2067D35C.
constexpr ButtonRow SkillRow(int button, int editBox, std::string_view address) {
  return {button, MemoryAction{{FixedAddress(address), EditBoxText(editBox)}}};
}

constexpr ButtonRow kRows[] = {
    SkillRow(2, 2, "2067D358"),  // L1
    SkillRow(1, 1, "2067D35C"),  // L2
    SkillRow(4, 4, "2067D350"),  // R1
    SkillRow(3, 3, "2067D354"),  // R2
    SkillRow(6, 6, "2067D34C"),  // X
    SkillRow(5, 5, "2067D344"),  // □
    SkillRow(8, 8, "2067D340"),  // △
    SkillRow(7, 7, "2067D348"),  // ○
    SkillRow(9, 9, "2067D33C"),  // 防御
};

}  // namespace

std::span<const ButtonRow> SkillWindowRows() { return kRows; }

}  // namespace velmorov
