#include "standin/standin_window_win.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "emulator/text_win.h"
#include "shell/win/gdi_win.h"
#include "shell/win/window_base_win.h"
#include "standin/game_loop_win.h"
#include "standin/game_records.h"
#include "standin/port_listener_win.h"
#include "standin/standin_protocol.h"
#include "standin/watch_table.h"

namespace velmorov::standin {

namespace {

constexpr wchar_t kClassName[] = L"VelmorovStandIn";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr UINT_PTR kRefreshTimer = 1;
constexpr UINT kRefreshMilliseconds = 250;
constexpr COLORREF kTitleColour = RGB(0, 0, 128);

// The row under the players that shows what the game loop saw.
constexpr WatchedWord kLowestHealthRow{"lowest health 最低血量", Origin::PlayerRecord, kHealthField};

const std::span<const WatchedWord> kAllWords[] = {kPlayerWords, kMatchWords, kSkillWords, kGameWords,
                                                  {&kLowestHealthRow, 1}};

constexpr UINT kLineFormat = DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER;

// Measured the way DrawTextW draws, so that characters the font lacks and the
// system takes from a linked font (the Chinese labels) count at their width.
int TextWidth(HDC dc, std::wstring_view text) {
  RECT box{};
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &box, kLineFormat | DT_CALCRECT);
  return box.right;
}

// The width of count digits of the widest kind: digits need not be equally
// wide in the system's font, hex letters seldom are.
int DigitsWidth(HDC dc, std::wstring_view digits, int count) {
  int widest = 0;
  for (const wchar_t digit : digits) widest = std::max(widest, TextWidth(dc, {&digit, 1}));
  return widest * count;
}

// Sizes in pixels, measured once with the window's font. A row is its label,
// its place and one cell per player (or one cell), each cell the word as a
// signed integer, in hex and as a float.
struct Metrics {
  int line = 0;
  int gap = 0;
  int label = 0;
  int place = 0;
  int integer = 0;
  int hex = 0;
  int real = 0;

  int Cell() const { return integer + gap + hex + gap + real; }
  int CellX(int x, size_t cell) const {
    return x + label + gap + place + 2 * gap + static_cast<int>(cell) * (2 * gap + Cell());
  }
  int Row(size_t cells) const { return CellX(0, cells); }
};

Metrics Measure(HDC dc) {
  TEXTMETRICW text{};
  GetTextMetricsW(dc, &text);
  Metrics metrics;
  metrics.line = text.tmHeight + text.tmExternalLeading + 2;
  metrics.gap = text.tmAveCharWidth;
  for (const std::span<const WatchedWord> table : kAllWords) {
    for (const WatchedWord& word : table) metrics.label = std::max(metrics.label, TextWidth(dc, Utf8ToWide(word.label)));
  }
  metrics.place = TextWidth(dc, L"→") + DigitsWidth(dc, L"0123456789ABCDEF", 8);
  metrics.integer = TextWidth(dc, L"-") + DigitsWidth(dc, L"0123456789", 10);
  metrics.hex = DigitsWidth(dc, L"0123456789ABCDEF", 8);
  metrics.real = TextWidth(dc, L"-.e-") + DigitsWidth(dc, L"0123456789", 8);
  return metrics;
}

std::string StatusText(const StandInView& view) {
  const auto base = static_cast<unsigned long long>(view.hostBase);
  char text[200];
  switch (view.mode) {
    case MemoryMode::Legacy:
      std::snprintf(text, sizeof text, "Console memory at 0x%llX, where PCSX2 up to 1.6 keeps it; no EEmem export.", base);
      break;
    case MemoryMode::Modern:
      std::snprintf(text, sizeof text, "Console memory at 0x%llX, exported as EEmem; a decoy at 0x20000000.", base);
      break;
    case MemoryMode::ModernEmpty:
      std::snprintf(text, sizeof text, "Console memory at 0x%llX, but the exported EEmem holds 0: no game yet.", base);
      break;
    case MemoryMode::Unexported:
      std::snprintf(text, sizeof text, "Console memory at 0x%llX, exported nowhere; a 16 MiB decoy at 0x20000000.",
                    base);
      break;
  }
  std::string status = text;
  if (view.loop) status += " Game loop: -" + std::to_string(view.loop->damage()) + " health a frame.";
  if (view.port) {
    const PortGame game = view.port->Game();
    status += " IPC port 127.0.0.1:" + std::to_string(view.port->number()) + ": ";
    switch (game.status) {
      case velmorov::EmulatorStatus::Running: status += "game " + game.serial + "."; break;
      case velmorov::EmulatorStatus::Paused: status += "game " + game.serial + ", paused."; break;
      case velmorov::EmulatorStatus::ShutDown: status += "no game runs."; break;
    }
  }
  return status;
}

// "1p  003D3E1C → record 00100000": the slot and what it points to now.
std::string SlotHeading(std::string_view name, const GuestMemory& memory, uint32_t slot) {
  char text[32];
  std::snprintf(text, sizeof text, "  %08X → ", slot);
  return std::string(name) + text + RecordText(RecordAt(memory, slot));
}

// Draws text in the window's font and notes how far to the right it went.
class Painter {
 public:
  Painter(HDC dc, const Metrics& metrics) : dc_(dc), metrics_(metrics) { SetBkMode(dc, TRANSPARENT); }

  LONG Right() const { return right_; }

  void Text(int x, int y, int width, std::string_view text, COLORREF colour, UINT align = DT_LEFT) {
    const std::wstring wide = Utf8ToWide(text);
    RECT box{x, y, x + width, y + metrics_.line};
    SetTextColor(dc_, colour);
    DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &box, align | kLineFormat);
    right_ = std::max(right_, box.right);
  }

  void Title(int x, int y, std::string_view text) {
    Text(x, y, TextWidth(dc_, Utf8ToWide(text)), text, kTitleColour);
  }

  // Label, place, then for each cell the integer, hex and float texts, each
  // right-aligned in its column; a word that is 0 is greyed so that written
  // words stand out.
  void Row(int x, int y, const WatchedWord& word, std::span<const WordTexts> cells) {
    Text(x, y, metrics_.label, word.label, GetSysColor(COLOR_WINDOWTEXT));
    Text(x + metrics_.label + metrics_.gap, y, metrics_.place, PlaceText(word), GetSysColor(COLOR_GRAYTEXT));
    for (size_t cell = 0; cell < cells.size(); ++cell) {
      const WordTexts& texts = cells[cell];
      const COLORREF colour = GetSysColor(texts.zero ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
      int column = metrics_.CellX(x, cell);
      for (const auto& [text, width] : {std::pair{&texts.integer, metrics_.integer},
                                        std::pair{&texts.hex, metrics_.hex}, std::pair{&texts.real, metrics_.real}}) {
        Text(column, y, width, *text, colour, DT_RIGHT);
        column += width + metrics_.gap;
      }
    }
  }

  // A titled block of one-cell rows; gives the y below it.
  int Block(int x, int y, std::string_view title, std::span<const WatchedWord> words, const GuestMemory& memory) {
    Title(x, y, title);
    for (const WatchedWord& word : words) {
      y += metrics_.line;
      const WordTexts texts = FormatWord(memory, AddressOf(memory, word), word.format);
      Row(x, y, word, {&texts, 1});
    }
    return y + metrics_.line;
  }

 private:
  HDC dc_;
  const Metrics& metrics_;
  LONG right_ = 0;
};

// Draws the whole view and gives the size it covers, which sizes the window.
SIZE DrawView(HDC dc, const Metrics& metrics, const StandInView& view) {
  const GuestMemory& memory = view.memory;
  Painter paint(dc, metrics);
  const int x = metrics.gap;
  int y = metrics.gap;
  paint.Title(x, y, StatusText(view));
  y += 2 * metrics.line;

  paint.Title(x, y, "Players 人物");
  for (size_t player = 0; player < kPlayers; ++player) {
    const std::string name = std::to_string(player + 1) + "p";
    paint.Text(metrics.CellX(x, player), y, metrics.Cell(), SlotHeading(name, memory, kPlayerSlots[player]),
               kTitleColour);
  }
  for (const WatchedWord& word : kPlayerWords) {
    y += metrics.line;
    std::array<WordTexts, kPlayers> cells;
    for (size_t player = 0; player < kPlayers; ++player) {
      cells[player] = FormatWord(memory, AddressOf(memory, word, player), word.format);
    }
    paint.Row(x, y, word, cells);
  }
  if (view.loop) {
    y += metrics.line;
    std::array<WordTexts, kPlayers> cells;
    for (size_t player = 0; player < kPlayers; ++player) {
      const std::optional<int32_t> lowest = view.loop->lowest().Read(player);
      cells[player] = FormatWord(lowest ? std::optional(static_cast<uint32_t>(*lowest)) : std::nullopt,
                                 kLowestHealthRow.format);
    }
    paint.Row(x, y, kLowestHealthRow, cells);
  }
  y += 2 * metrics.line;

  int left = paint.Block(x, y, SlotHeading("Match 对局", memory, kMatchSlot), kMatchWords, memory);
  left = paint.Block(x, left + metrics.line, "Characters, stage, mode 角色 / 地图 / 模式", kGameWords, memory);
  const int right = paint.Block(x + metrics.Row(1), y, "Skill table 技能", kSkillWords, memory);
  return {paint.Right() + metrics.gap, std::max(left, right) + metrics.gap};
}

// The system's message font, which on a Chinese system shows the labels'
// characters, at no less than 10 points: people read numbers off this window.
UniqueFont ViewFont() {
  NONCLIENTMETRICSW system{};
  system.cbSize = sizeof system;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof system, &system, 0)) return nullptr;
  LOGFONTW font = system.lfMessageFont;
  const UniqueMemoryDc screen(CreateCompatibleDC(nullptr));
  const LONG tenPoints = MulDiv(10, screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96, 72);
  font.lfHeight = -std::max(tenPoints, std::abs(font.lfHeight));
  return UniqueFont(CreateFontIndirectW(&font));
}

class StandInWindow : public WindowBase<StandInWindow, WindowObject::OwnedByCaller> {
 public:
  explicit StandInWindow(const StandInView& view) : view_(view) {}

  // Registers the class and shows the window; false when any part fails.
  bool Create(HINSTANCE instance, int show);

 private:
  friend WindowBase;
  std::optional<LRESULT> Route(UINT message, WPARAM wParam, LPARAM lParam);
  bool OnCreate();
  void OnPaint();
  void OnDestroy();
  LRESULT OnLowestHealth(WPARAM player, LPARAM reset) const;
  LRESULT OnSwitchGame(WPARAM to) const;

  const StandInView& view_;
  UniqueFont font_;
  Metrics metrics_;
};

bool StandInWindow::Create(HINSTANCE instance, int show) {
  font_ = ViewFont();
  const UniqueMemoryDc measuring(CreateCompatibleDC(nullptr));
  if (!font_ || !measuring) return false;
  SIZE content{};
  {
    const Selection font(measuring.get(), font_.get());
    metrics_ = Measure(measuring.get());
    content = DrawView(measuring.get(), metrics_, view_);
  }
  RECT frame{0, 0, content.cx, content.cy};
  AdjustWindowRectEx(&frame, kStyle, FALSE, 0);

  // No background brush: every paint covers the whole client area.
  if (!RegisterWindowClass(instance, kClassName)) return false;

  wchar_t title[80];
  std::swprintf(title, std::size(title), L"PCSX2 stand-in - console memory at 0x%llX",
                static_cast<unsigned long long>(view_.hostBase));
  // Below the trainer's windows, which open at 50, 50, so that both show.
  constexpr int kLeft = 20, kTop = 440;
  if (!CreateWindowExW(0, kClassName, title, kStyle, kLeft, kTop, frame.right - frame.left,
                       frame.bottom - frame.top, nullptr, nullptr, instance, this)) {
    return false;
  }
  ShowWindow(window_, show);
  return true;
}

std::optional<LRESULT> StandInWindow::Route(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate() ? 0 : -1;
    case WM_TIMER:
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    case kLowestHealthMessage:
      return OnLowestHealth(wParam, lParam);
    case kSwitchGameMessage:
      return OnSwitchGame(wParam);
    default:
      return std::nullopt;
  }
}

bool StandInWindow::OnCreate() { return SetTimer(window_, kRefreshTimer, kRefreshMilliseconds, nullptr) != 0; }

void StandInWindow::OnPaint() {
  const PaintScope paint(window_);
  RECT client{};
  GetClientRect(window_, &client);
  // Drawn off screen and copied in one go, so that the refresh does not flicker.
  const UniqueMemoryDc buffer(CreateCompatibleDC(paint.dc()));
  const UniqueBitmap bitmap(CreateCompatibleBitmap(paint.dc(), client.right, client.bottom));
  if (!buffer || !bitmap) return;
  const Selection drawOn(buffer.get(), bitmap.get());
  const Selection font(buffer.get(), font_.get());
  FillRect(buffer.get(), &client, GetSysColorBrush(COLOR_WINDOW));
  DrawView(buffer.get(), metrics_, view_);
  BitBlt(paint.dc(), 0, 0, client.right, client.bottom, buffer.get(), 0, 0, SRCCOPY);
}

void StandInWindow::OnDestroy() {
  KillTimer(window_, kRefreshTimer);
  PostQuitMessage(0);
}

LRESULT StandInWindow::OnLowestHealth(WPARAM player, LPARAM reset) const {
  if (!view_.loop || player >= kPlayers) return kNoHealthSeen;
  const std::optional<int32_t> lowest = view_.loop->lowest().Read(player, reset == kResetLowest);
  return lowest ? *lowest : kNoHealthSeen;
}

LRESULT StandInWindow::OnSwitchGame(WPARAM to) const {
  constexpr std::array kSwitches{std::pair{kNoGame, GameSwitch::NoGame}, std::pair{kTheGame, GameSwitch::TheGame},
                                 std::pair{kAnotherGame, GameSwitch::AnotherGame},
                                 std::pair{kPauseGame, GameSwitch::Pause}};
  const auto found = std::ranges::find(kSwitches, to, &std::pair<WPARAM, GameSwitch>::first);
  if (!view_.port || found == kSwitches.end()) return FALSE;
  view_.port->Switch(found->second);
  InvalidateRect(window_, nullptr, FALSE);
  return TRUE;
}

}  // namespace

std::optional<int> RunStandInWindow(HINSTANCE instance, int show, const StandInView& view) {
  StandInWindow window(view);
  if (!window.Create(instance, show)) return std::nullopt;
  MSG message{};
  BOOL got = 0;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return got == 0 ? static_cast<int>(message.wParam) : 1;
}

}  // namespace velmorov::standin
