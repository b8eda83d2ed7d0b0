// Every window against its design: title, place and outer size, and every
// control's kind, text, place and size. Each test also leaves a picture of
// its window for a person to look at.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "desktop_test.h"
#include "expected_windows.h"
#include "remote_window.h"
#include "screenshot.h"
#include "standin.h"
#include "trainer.h"
#include "wait.h"

namespace velmorov::e2e {
namespace {

// The menu's title once the start-up check finds the emulator; the layout test waits for it before
// opening any window.
constexpr std::wstring_view kEmulatorFoundTitle = L"进程已打开";

// Folds place and size into one string, so a mismatch in either shows both in one message;
// {10,20,110,45} gives "at 10,20 size 100x25".
std::string Describe(const RECT& rect) {
  return "at " + std::to_string(rect.left) + "," + std::to_string(rect.top) + " size " +
         std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top);
}

// COLORREF keeps red in the low byte, so the channels are pulled out one by one; RGB(232,112,0)
// prints as "#E87000".
std::string Hex(COLORREF colour) {
  char text[16];
  snprintf(text, sizeof(text), "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return text;
}

// The background is the colour most pixels show; the text's colour shows in
// the glyphs' full strokes.
void ExpectColours(HWND box, const Colours& expected) {
  const auto counts = ColoursOf(box);
  // Picks the colour with the most pixels; on a tie the first entry in the counts wins.
  const auto background = std::ranges::max_element(counts, {}, [](const auto& entry) { return entry.second; });
  // An empty count, a box with no pixels, stops the check here before the result is read.
  ASSERT_NE(background, counts.end());
  EXPECT_EQ(Hex(background->first), Hex(expected.background)) << "background";
  EXPECT_TRUE(counts.contains(expected.text)) << "no pixel in the text colour " << Hex(expected.text);
}

// An information box has no scroll bars, so a line below its bottom can never
// be read: the last line must end above it.
void ExpectWholeTextShows(HWND box) {
  // EM_POSFROMCHAR packs the y offset in the high word; the short cast keeps a position above the
  // client area negative.
  const auto top = [&](LRESULT character) { return static_cast<short>(HIWORD(Query(box, EM_POSFROMCHAR, character))); };
  EXPECT_EQ(Query(box, EM_GETFIRSTVISIBLELINE), 0) << "scrolled";
  const auto lines = Query(box, EM_GETLINECOUNT);
  ASSERT_GT(lines, 1);
  const int lineHeight = top(Query(box, EM_LINEINDEX, 1)) - top(0);
  RECT client{};
  GetClientRect(box, &client);
  // With 4 lines starting at 1 and 16 pixels each, the last line's top is 49 and its bottom 65,
  // which must not pass the client's bottom.
  const int lastLineBottom = top(Query(box, EM_LINEINDEX, lines - 1)) + lineHeight;
  EXPECT_LE(lastLineBottom, client.bottom)
      << "shows " << client.bottom / lineHeight << " of its " << lines << " lines, " << lineHeight
      << " pixels high each";
}

void ExpectControl(HWND control, const ExpectedControl& expected) {
  EXPECT_TRUE(HasClass(control, expected.ClassName())) << "class " << Utf8(ClassName(control));
  EXPECT_PRED_FORMAT2(SameText, Text(control), expected.text);
  EXPECT_EQ(Describe(RectInParent(control)), Describe(expected.rect));
  const LONG style = Style(control);
  EXPECT_TRUE(style & WS_VISIBLE) << "hidden";
  EXPECT_FALSE(style & WS_DISABLED) << "disabled";
  switch (expected.kind) {
    case ControlKind::PushButton:
      // A default push button counts as a push button too.
      EXPECT_TRUE((style & BS_TYPEMASK) == BS_PUSHBUTTON || (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
          << "not a push button";
      break;
    case ControlKind::EditBox:
      EXPECT_FALSE(style & ES_MULTILINE) << "not single-line";
      EXPECT_FALSE(style & ES_READONLY) << "read-only";
      break;
    case ControlKind::InfoBox:
      EXPECT_TRUE(style & ES_MULTILINE) << "not multi-line";
      EXPECT_FALSE(style & ES_READONLY) << "read-only";
      EXPECT_FALSE(style & (WS_VSCROLL | WS_HSCROLL)) << "has scroll bars";
      break;
    case ControlKind::Label:
      break;
  }
  // Only information boxes get the fit and colour checks; their expectation must carry colours,
  // which are dereferenced here.
  if (expected.kind == ControlKind::InfoBox) {
    ExpectWholeTextShows(control);
    ExpectColours(control, *expected.colours);
  }
}

void ExpectLayout(HWND window, const ExpectedWindow& expected) {
  const RECT outer = OuterRect(window);
  EXPECT_EQ(outer.left, kWindowPosition.x);
  EXPECT_EQ(outer.top, kWindowPosition.y);
  EXPECT_EQ(outer.right - outer.left, expected.outerSize.cx) << "outer width";
  EXPECT_EQ(outer.bottom - outer.top, expected.outerSize.cy) << "outer height";

  // Each child found is erased from the map, so entries left after the walk are missing controls;
  // a child whose id has no entry, or a second child with an already matched id, is reported as
  // extra.
  std::map<int, const ExpectedControl*> byId;
  for (const auto& control : expected.controls) byId.emplace(control.Id(), &control);
  for (HWND child : ChildWindows(window)) {
    const auto found = byId.find(GetDlgCtrlID(child));
    if (found == byId.end()) {
      ADD_FAILURE() << "extra control, id " << GetDlgCtrlID(child) << ", class " << Utf8(ClassName(child))
                    << ", text \"" << Utf8(Text(child)) << "\"";
      continue;
    }
    SCOPED_TRACE(Utf8(found->second->Name()));
    ExpectControl(child, *found->second);
    byId.erase(found);
  }
  for (const auto& [id, control] : byId) ADD_FAILURE() << "missing " << Utf8(control->Name());
}

class LayoutTest : public DesktopTest, public ::testing::WithParamInterface<Window> {};

TEST_P(LayoutTest, WindowLooksAsDesigned) {
  const ExpectedWindow& expected = Expected(GetParam());
  // The emulator runs, so the menu's title is the start-up check's success
  // and the chooser's "3p" opens its window.
  const StandIn standIn;
  const Trainer trainer;
  const HWND menu = trainer.WaitForWindow(Window::Menu);
  ASSERT_TRUE(WaitFor([&] { return Text(menu) == kEmulatorFoundTitle; })) << "menu title: " << Utf8(Text(menu));
  const HWND window = trainer.Show(GetParam());

  // The menu's title is the start-up check's result, not the design's title, so it is compared
  // with the found title.
  EXPECT_PRED_FORMAT2(SameText, Text(window), GetParam() == Window::Menu ? kEmulatorFoundTitle : expected.title);
  ExpectLayout(window, expected);

  SaveScreenshot(window, expected.name);
}

// Each instance is named after its window's name, so a failure names the window.
INSTANTIATE_TEST_SUITE_P(AllWindows, LayoutTest, ::testing::ValuesIn(kAllWindows),
                         [](const auto& info) { return std::string(Expected(info.param).name); });

}  // namespace
}  // namespace velmorov::e2e
