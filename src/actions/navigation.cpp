/*
 * Gives the menu and the chooser their button rows, each pairing a button number with what it
 * does; any other window gets an empty span.
 */
#include "actions/navigation.h"

namespace velmorov {

namespace {

const ButtonRow kMenuRows[] = {
    {1, OpenWindow{WindowName::Basic}},    // "基础修改"
    {2, OpenWindow{WindowName::Chooser}},  // "人物修改"
    {3, OpenWindow{WindowName::Skill}},    // "技能修改"
};

// The button numbers do not follow the captions' order ("1p" is button 2), and "3p" carries
// OpenThirdPlayerWindow rather than OpenWindow.
const ButtonRow kChooserRows[] = {
    {2, OpenWindow{WindowName::Player1P}},  // "1p"
    {1, OpenWindow{WindowName::Player2P}},  // "2p"
    {3, OpenThirdPlayerWindow{}},           // "3p"
};

}  // namespace

std::span<const ButtonRow> NavigationRows(WindowName window) {
  switch (window) {
    case WindowName::Menu: return kMenuRows;
    case WindowName::Chooser: return kChooserRows;
    default: return {};
  }
}

}  // namespace velmorov
