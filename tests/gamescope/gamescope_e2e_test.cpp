// The Linux trainer under gamescope, the compositor of the Steam Deck's game
// mode, run nested in an Xvfb of its own by gs.sh (Mesa's software Vulkan):
// gamescope shows one window at a time and gives it the focus, and the pad
// must then be the game's unless the trainer is the window shown. The fake
// pad is preloaded into the trainer, the stand-in is the emulator, and a
// plain X window mapped after the trainer is the game.
//
// Each case starts a gamescope of its own, and the test helpers keep one
// connection to the X server they first used: ctest runs each case in a
// process of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>

#include "../e2e/action_rows.h"
#include "fake_pad.h"
#include "linux_programs.h"
#include "pad_rig.h"
#include "shell/layout.h"
#include "shell/screen_fit.h"
#include "shell/startup_check.h"

// Last: X's macros clash with other headers' names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace velmorov::linux_e2e {
namespace {

using fake_pad::Button;

const uint32_t kA = Button(SDL_CONTROLLER_BUTTON_A), kB = Button(SDL_CONTROLLER_BUTTON_B),
               kBack = Button(SDL_CONTROLLER_BUTTON_BACK), kDown = Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
               kUp = Button(SDL_CONTROLLER_BUTTON_DPAD_UP);

// The command's output; empty where it failed.
std::string OutputOf(const std::string& command) {
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string text;
  char buffer[256];
  while (pipe && fgets(buffer, sizeof buffer, pipe.get())) text += buffer;
  return text;
}

std::string Unquoted(std::string value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return value;
}

// gamescope with its X servers (--xwayland-count) on a screen of the size,
// started by gs.sh with a state folder of its own and stopped with all it
// started.
class Gamescope {
 public:
  explicit Gamescope(int servers, const std::string& size = "1280x800") {
    char folder[] = "/tmp/velmorov-gamescope-XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("no folder for gamescope's state");
    state_ = folder;
    // gamescope ends when the program it was given ends: one that waits.
    for (std::string line; const char c : OutputOf(Command("start --size " + size + " --xwayland-count " +
                                                           std::to_string(servers) + " -- sleep infinity"))) {
      if (c != '\n') {
        line += c;
        continue;
      }
      const size_t equals = line.find('=');
      if (equals != std::string::npos) values_[line.substr(0, equals)] = Unquoted(line.substr(equals + 1));
      line.clear();
    }
    if (values_["XWL_DISPLAY"].empty()) throw std::runtime_error("gamescope did not start; see " + state_);
    root_ = XOpenDisplay(First().c_str());
    if (!root_) throw std::runtime_error("gamescope's first X server does not answer");
  }
  ~Gamescope() {
    if (root_) XCloseDisplay(root_);
    std::system(Command("stop").c_str());
    std::filesystem::remove_all(state_);
  }
  Gamescope(const Gamescope&) = delete;
  Gamescope& operator=(const Gamescope&) = delete;

  // Steam's own server, where gamescope keeps its focus properties.
  std::string First() const { return values_.at("XWL_DISPLAY"); }
  // The server Steam starts games on, with two; else the only one.
  std::string Games() const {
    const std::string other = values_.at("XWL_OTHER_DISPLAYS");
    return other.empty() ? First() : other.substr(0, other.find(' '));
  }

  Window Focused() const {
    const std::vector<long> items = Cardinals(DefaultRootWindow(root_), "GAMESCOPE_FOCUSED_WINDOW");
    return items.size() == 1 ? static_cast<Window>(items.front()) : None;
  }
  // The mapped windows of the first server with GAMESCOPE_EXTERNAL_OVERLAY
  // at 1: what gamescope draws over the game.
  int OverlaysShown() const {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    int shown = 0;
    XQueryTree(root_, DefaultRootWindow(root_), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(root_, children[i], &attributes) || attributes.map_state == IsUnmapped) continue;
      if (Cardinals(children[i], "GAMESCOPE_EXTERNAL_OVERLAY") == std::vector<long>{1}) ++shown;
    }
    if (children) XFree(children);
    return shown;
  }
  // As Steam's window list does.
  void BringToFront(Window window) const {
    const long item = static_cast<long>(window);
    XChangeProperty(root_, DefaultRootWindow(root_), XInternAtom(root_, "GAMESCOPECTRL_BASELAYER_WINDOW", False),
                    XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&item), 1);
    XSync(root_, False);
  }
  // The games' X server given another screen size while it runs, through
  // the root property gamescope takes it from (the last item lets it exceed
  // gamescope's own output, which nested keeps its size).
  void SetGamesScreen(int width, int height) const {
    const long items[] = {Games() == First() ? 0 : 1, width, height, 1};
    XChangeProperty(root_, DefaultRootWindow(root_), XInternAtom(root_, "GAMESCOPE_XWAYLAND_MODE_CONTROL", False),
                    XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(items), 4);
    XSync(root_, False);
  }
  // What gamescope shows, when the shots are kept. Nested, it draws again
  // only after a change: the pointer moves a pixel first.
  void Shot(const std::string& name) const {
    const char* folder = std::getenv("VELMOROV_SHOTS");
    if (!folder) return;
    std::system(("DISPLAY=" + values_.at("OUTER_DISPLAY") + " xdotool mousemove_relative 1 0").c_str());
    std::this_thread::sleep_for(300ms);
    std::system(Command("shot '" + std::string(folder) + "/" + name + ".png'").c_str());
  }

 private:
  std::string Command(const std::string& arguments) const {
    return "GS_STATE='" + state_ + "' '" VELMOROV_GS_SH "' " + arguments;
  }
  std::vector<long> Cardinals(Window window, const char* name) const {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    std::vector<long> items;
    if (XGetWindowProperty(root_, window, XInternAtom(root_, name, False), 0, 16, False,
                           XA_CARDINAL, &type, &format, &count, &left, &data) == Success && data) {
      items.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
      XFree(data);
    }
    return items;
  }

  std::string state_;
  std::map<std::string, std::string> values_;
  Display* root_ = nullptr;
};

// The game: a window of its own on the server given, mapped after the
// trainer's, which takes gamescope's focus from it.
class Game {
 public:
  explicit Game(const std::string& server) : display_(XOpenDisplay(server.c_str())) {
    if (!display_) throw std::runtime_error("no X server " + server);
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1280, 800, 0, 0, 0x204060);
    XMapWindow(display_, window_);
    XSync(display_, False);
  }
  ~Game() { XCloseDisplay(display_); }
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  Window window() const { return window_; }

 private:
  Display* display_;
  Window window_ = 0;
};

// The scale the trainer draws at on a screen of the size with these windows
// open: the one that fills it with the widest and the tallest of them.
float FillingWith(std::initializer_list<WindowName> open, float width = 1280, float height = 800) {
  DesignSize largest;
  for (const WindowName window : open) {
    largest.width = std::max(largest.width, LayoutOf(window).width);
    largest.height = std::max(largest.height, LayoutOf(window).height);
  }
  return FillingScale(width, height, largest);
}

// The first player's window, opened from the menu through the chooser, each
// button clicked where it is drawn at the scale of the windows then open.
void OpenFirstPlayer(Trainer& trainer, float width = 1280, float height = 800) {
  using enum WindowName;
  trainer.SetScale(FillingWith({Menu}, width, height));
  trainer.Open(Menu, 2);
  trainer.SetScale(FillingWith({Menu, Chooser}, width, height));
  trainer.Open(Chooser, 2);
  trainer.SetScale(FillingWith({Menu, Chooser, Player1P}, width, height));
}

// The trainer on a Deck as Steam sets a game up: one X server, or two, with
// the trainer started as Steam starts games (on the second), 满血 of its
// first player's window given the combo Back+B, and the pad read.
class DeckRig {
 public:
  explicit DeckRig(int serverCount)
      : servers(serverCount),
        gamescope(serverCount),
        trainerServer(gamescope.Games()),
        trainer(runtime, {"LD_PRELOAD=" VELMOROV_FAKE_SDL_PAD, std::string(fake_pad::kStateVariable) + "=" + pad.path(),
                          "GAMESCOPE_WAYLAND_DISPLAY=gamescope-0", "STEAM_GAME_DISPLAY_0=" + trainerServer}) {}

  // Where Steam started the trainer on the server it keeps for games, the
  // trainer looks for gamescope's first server where a Deck has it.
  bool FirstServerWhereADeckHasIt() const { return gamescope.First() == ":0"; }

  void SetUp() {
    pad.Plug(0);
    ASSERT_TRUE(Eventually([&] { return trainer.Title() == kTitleEmulatorFound; }));
    OpenFirstPlayer(trainer);
    OpenKeyWindow(trainer, row.button);
    RecordCombo(trainer, pad, kBack | kB);
    gamescope.Shot("gamescope-" + std::to_string(servers) + "-key-window");
    Click(trainer, kOk);
    // ImGui's navigation on 满血, shown: a click hides it until the pad moves.
    trainer.ClickButton(WindowName::Player1P, row.button);
    ASSERT_TRUE(Eventually([&] { return Written(); }));
  }

  bool Written() const { return standIn.Word(health) == row.writes.front().word; }
  // Pressed and let go over several of the pad's readings.
  void Press(uint32_t buttons) {
    const uint32_t reads = pad.Reads();
    ASSERT_TRUE(Eventually([&] { return pad.Reads() > reads + 2; })) << "the pad is not read";
    pad.Hold(0, buttons);
    std::this_thread::sleep_for(150ms);
    pad.Hold(0, 0);
    std::this_thread::sleep_for(150ms);
  }

  const int servers;
  const Gamescope gamescope;
  const std::string trainerServer;
  // The test's own X calls (the clicks, the captures) go to the trainer's
  // server.
  const int displaySet = setenv("DISPLAY", trainerServer.c_str(), 1);
  fake_pad::FakePad pad;
  const RuntimeFolder runtime;
  const StandIn standIn{runtime};
  Trainer trainer;
  const e2e::ButtonRow row = e2e::Pick(e2e::PlayerRows(0), {L"满血"}).front();
  const uint32_t health = TargetOf(row.writes.front(), standIn);
};

// gamescope's focus: the game is shown from the first server, where the
// trainer keeps believing it has the X focus.
class GamescopeFocus : public testing::TestWithParam<int> {};

TEST_P(GamescopeFocus, ThePadIsTheGamesUntilTheTrainerIsBroughtToTheFront) {
  DeckRig rig(GetParam());
  if (GetParam() > 1 && !rig.FirstServerWhereADeckHasIt()) GTEST_SKIP() << "another X server holds :0";
  ASSERT_NO_FATAL_FAILURE(rig.SetUp());
  const Gamescope& gamescope = rig.gamescope;
  for (const uint32_t buttons : {kDown, kUp}) rig.Press(buttons);
  const Window trainerWindow = gamescope.Focused();
  ASSERT_NE(trainerWindow, static_cast<Window>(None)) << "gamescope gives the trainer no focus";
  gamescope.Shot("gamescope-" + std::to_string(GetParam()) + "-trainer");

  const Game game(gamescope.First());
  ASSERT_TRUE(Eventually([&] { return gamescope.Focused() == game.window(); })) << "the game is not shown";
  ASSERT_NE(game.window(), trainerWindow) << "the two servers gave the same window id";
  gamescope.Shot("gamescope-" + std::to_string(GetParam()) + "-game");
  rig.standIn.SetWord(rig.health, 1);
  rig.Press(kA);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(rig.standIn.Word(rig.health), 1u) << "the pad pressed a trainer button while the game was shown";
  rig.Press(kBack | kB);
  EXPECT_TRUE(Eventually([&] { return rig.Written(); })) << "the combo did not fire while the game was shown";

  rig.standIn.SetWord(rig.health, 1);
  gamescope.BringToFront(trainerWindow);
  ASSERT_TRUE(Eventually([&] { return gamescope.Focused() == trainerWindow; }));
  gamescope.Shot("gamescope-" + std::to_string(GetParam()) + "-front");
  rig.Press(kA);
  EXPECT_TRUE(Eventually([&] { return rig.Written(); })) << "the pad does not press the trainer's button once it is shown";
}

// A combo fired while the game is shown puts its notice over the game as
// gamescope's outside overlay, on the first server, and gives the slot back
// once the notice ends; the game keeps the focus throughout.
TEST_P(GamescopeFocus, AComboFiredWhileTheGameIsShownPutsItsNoticeOverTheGame) {
  DeckRig rig(GetParam());
  if (GetParam() > 1 && !rig.FirstServerWhereADeckHasIt()) GTEST_SKIP() << "another X server holds :0";
  ASSERT_NO_FATAL_FAILURE(rig.SetUp());
  const Gamescope& gamescope = rig.gamescope;
  const Game game(gamescope.First());
  ASSERT_TRUE(Eventually([&] { return gamescope.Focused() == game.window(); })) << "the game is not shown";

  rig.standIn.SetWord(rig.health, 1);
  rig.Press(kBack | kB);
  ASSERT_TRUE(Eventually([&] { return rig.Written(); })) << "the combo did not fire while the game was shown";
  ASSERT_TRUE(Eventually([&] { return gamescope.OverlaysShown() == 1; })) << "no overlay window on the first server";
  gamescope.Shot("gamescope-" + std::to_string(GetParam()) + "-notice");
  EXPECT_EQ(gamescope.Focused(), game.window()) << "the notice took gamescope's focus";
  EXPECT_TRUE(Eventually([&] { return gamescope.OverlaysShown() == 0; }, 3s)) << "the notice keeps the overlay slot";
  EXPECT_EQ(gamescope.Focused(), game.window());
}

INSTANTIATE_TEST_SUITE_P(Servers, GamescopeFocus, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param == 1 ? std::string("OneXServer") : std::string("TwoXServers");
                         });


// Where the windows end along a line through the menu window: the lowest
// row of the column and the rightmost pixel of the row that are not the
// host window's background (its bottom-right corner, which no window
// reaches).
struct WindowsEnd {
  int bottom = -1, right = -1;
};
WindowsEnd EndOfWindows(const Pixels& pixels, int width, int height, int column, int row) {
  constexpr size_t kBytes = 4;
  const auto at = [&](int x, int y) {
    return pixels.begin() + static_cast<std::ptrdiff_t>((static_cast<size_t>(y) * width + x) * kBytes);
  };
  if (pixels.size() < static_cast<size_t>(width) * height * kBytes) return {};
  const auto background = at(width - 1, height - 1);
  const auto isWindow = [&](int x, int y) { return !std::equal(background, background + kBytes, at(x, y)); };
  WindowsEnd end;
  for (int y = height - 1; y >= 0 && end.bottom < 0; --y) {
    if (isWindow(column, y)) end.bottom = y + 1;
  }
  for (int x = width - 1; x >= 0 && end.right < 0; --x) {
    if (isWindow(x, row)) end.right = x + 1;
  }
  return end;
}

// Checks that the menu, and nothing over it, ends where the scale that
// fills the height puts it, and that this is the bottom of the screen but
// for a margin; waits for that a while, as the window may have been resized
// just before and not yet drawn again.
void ExpectMenuFills(const Trainer& trainer, int width, int height) {
  const float scale = FillingWith({WindowName::Menu}, static_cast<float>(width), static_cast<float>(height));
  const WindowLayout& menu = LayoutOf(WindowName::Menu);
  WindowsEnd end;
  Eventually([&] {
    end = EndOfWindows(trainer.Settled(), width, height, static_cast<int>((kLeft + 8) * scale),
                       static_cast<int>((kTop + 8) * scale));
    return std::abs(static_cast<float>(end.bottom) - (kTop + static_cast<float>(menu.height)) * scale) <= 3;
  });
  EXPECT_NEAR(end.bottom, (kTop + menu.height) * scale, 3) << "the menu is not drawn at the scale " << scale;
  EXPECT_NEAR(end.right, (kLeft + menu.width) * scale, 3) << "the menu is not drawn at the scale " << scale;
  EXPECT_GE(end.bottom, height * 95 / 100) << "the menu does not fill the height of " << width << " x " << height;
}

struct Screen {
  int servers;
  int width, height;
  std::string size() const { return std::to_string(width) + "x" + std::to_string(height); }
};
void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.servers << " X, " << screen.size(); }

// The server, made the one the test's own X calls (the clicks, the
// captures) go to.
std::string TheTestsServer(const std::string& server) {
  setenv("DISPLAY", server.c_str(), 1);
  return server;
}

// The trainer as Steam starts it in game mode: on the games' X server, the
// only one or the second, on a screen of the size, beside the stand-in.
class ScaledTrainer {
 public:
  explicit ScaledTrainer(const Screen& screen)
      : gamescope_(screen.servers, screen.size()), server_(TheTestsServer(gamescope_.Games())), standIn_(runtime_),
        trainer_(runtime_, {"GAMESCOPE_WAYLAND_DISPLAY=gamescope-0", "STEAM_GAME_DISPLAY_0=" + server_}) {}

  const Gamescope& gamescope() const { return gamescope_; }
  const StandIn& standIn() const { return standIn_; }
  Trainer& trainer() { return trainer_; }

 private:
  const Gamescope gamescope_;
  const std::string server_;
  const RuntimeFolder runtime_;
  const StandIn standIn_;
  Trainer trainer_;
};

class GamescopeScale : public testing::TestWithParam<Screen> {};

// The Deck's screen with one X server and with two, and a Deck docked to a
// 1080p screen: the windows drawn large, at a scale the front rasterises
// its font at, and every control where it is drawn.
TEST_P(GamescopeScale, TheWindowsFillTheHeightAndAClickOrALongTouchOnAScaledButtonActs) {
  const Screen screen = GetParam();
  ScaledTrainer rig(screen);
  if (screen.servers > 1 && rig.gamescope().First() != ":0") GTEST_SKIP() << "another X server holds :0";
  Trainer& trainer = rig.trainer();
  const StandIn& standIn = rig.standIn();
  ASSERT_TRUE(Eventually([&] { return trainer.Title() == kTitleEmulatorFound; }));
  const std::string name = "gamescope-scale-" + std::to_string(screen.servers) + "-" + screen.size();
  ExpectMenuFills(trainer, screen.width, screen.height);
  // Its frames drawn again, after gamescope has come to show the window.
  trainer.SetScale(FillingWith({WindowName::Menu}, static_cast<float>(screen.width), static_cast<float>(screen.height)));
  trainer.Hover(WindowName::Menu, 2);
  rig.gamescope().Shot(name + "-menu");

  OpenFirstPlayer(trainer, static_cast<float>(screen.width), static_cast<float>(screen.height));
  rig.gamescope().Shot(name + "-1p");
  const std::vector<e2e::ButtonRow> rows = e2e::Pick(e2e::PlayerRows(0), {L"满血", L"血量自定义"});
  const uint32_t health = TargetOf(rows[0].writes.front(), standIn);
  standIn.SetWord(health, 1);
  trainer.ClickButton(WindowName::Player1P, rows[0].button);
  EXPECT_TRUE(Eventually([&] { return standIn.Word(health) == rows[0].writes.front().word; }))
      << "a click at 满血's middle did not press it";

  // A long touch opens the row's menu where the finger rests; a touch on
  // its second item, 读取当前值, reads the health into the box, and the
  // button then writes it back. The item's middle lies the menu's padding
  // (8), a line with its spacing (18) and half a line (7) lower, and well
  // inside its width.
  standIn.SetWord(health, 777);
  trainer.HoldButton(WindowName::Player1P, rows[1].button);
  trainer.Settled();
  rig.gamescope().Shot(name + "-row-menu");
  const auto [x, y] = trainer.CentreOf(WindowName::Player1P, true, rows[1].button);
  trainer.ClickAt(x + trainer.Scaled(40), y + trainer.Scaled(8 + 18 + 7));
  trainer.Settled();
  standIn.SetWord(health, 1);
  trainer.ClickButton(WindowName::Player1P, rows[1].button);
  EXPECT_TRUE(Eventually([&] { return standIn.Word(health) == 777; })) << "a long touch opened no menu that read";

  trainer.Hover(WindowName::Player1P, rows[0].button);
  std::this_thread::sleep_for(1s);
  rig.gamescope().Shot(name + "-tooltip");
}

INSTANTIATE_TEST_SUITE_P(Screens, GamescopeScale,
                         testing::Values(Screen{1, 1280, 800}, Screen{2, 1280, 800}, Screen{1, 1920, 1080}),
                         [](const testing::TestParamInfo<Screen>& info) {
                           return (info.param.servers == 1 ? std::string("OneXServer") : std::string("TwoXServers")) +
                                  "At" + std::to_string(info.param.height) + "p";
                         });

// Whatever resizes the trainer's window, the windows fit it again and the
// buttons are where they are then drawn.
TEST(GamescopeScale, TheWindowsFitAgainWhenTheWindowChangesSize) {
  ScaledTrainer rig({1, 1280, 800});
  Trainer& trainer = rig.trainer();
  ASSERT_TRUE(Eventually([&] { return trainer.Title() == kTitleEmulatorFound; }));
  ExpectMenuFills(trainer, 1280, 800);
  trainer.Resize(1024, 640);
  ExpectMenuFills(trainer, 1024, 640);
  rig.gamescope().Shot("gamescope-scale-resized");
  OpenFirstPlayer(trainer, 1024, 640);
}

// A Deck docked to a 1080p screen while the trainer runs, with one X
// server and with two: the window follows the screen, and the windows fill
// it again.
class GamescopeScaleDocked : public testing::TestWithParam<int> {};

TEST_P(GamescopeScaleDocked, TheWindowsFitAgainWhenTheScreenChangesSize) {
  ScaledTrainer rig({GetParam(), 1280, 800});
  if (GetParam() > 1 && rig.gamescope().First() != ":0") GTEST_SKIP() << "another X server holds :0";
  Trainer& trainer = rig.trainer();
  ASSERT_TRUE(Eventually([&] { return trainer.Title() == kTitleEmulatorFound; }));
  ExpectMenuFills(trainer, 1280, 800);
  rig.gamescope().SetGamesScreen(1920, 1080);
  ExpectMenuFills(trainer, 1920, 1080);
  rig.gamescope().Shot("gamescope-scale-docked-" + std::to_string(GetParam()));
  OpenFirstPlayer(trainer, 1920, 1080);
}

INSTANTIATE_TEST_SUITE_P(Servers, GamescopeScaleDocked, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                           return info.param == 1 ? std::string("OneXServer") : std::string("TwoXServers");
                         });

}  // namespace
}  // namespace velmorov::linux_e2e
