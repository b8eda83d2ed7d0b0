#include "shell/linux/notice_linux.h"

#include <dlfcn.h>

#include <cstdlib>

#include "shell/linux/gamescope_server_linux.h"
#include "shell/linux/gamescope_session_linux.h"
#include "shell/linux/notice_image_linux.h"
// Last: they bring X's headers, whose macros clash with the core's names.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/extensions/shape.h>

#include "shell/linux/x11_library_linux.h"

namespace velmorov {

namespace {

constexpr Uint32 kShownMilliseconds = 1500;
constexpr float kTextHeight = 22;  // at 96 DPI, to read over a game at arm's length
constexpr float kMargin = 24;      // from the screen's corner, at 96 DPI
// gamescope draws its overlay unscaled on the Deck's 1280 × 800 at about
// 216 pixels an inch.
constexpr float kGamescopeScale = 1.6f;

// The trainer's X server: SDL's where it draws through X, else the one
// that XWayland offers beside a Wayland session; empty where neither is.
std::string OwnDisplay(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) return DisplayString(info.info.x11.display);
  const char* display = std::getenv("DISPLAY");
  return display ? display : "";
}

// The timer's whole state is its parameter, the event type above the
// notice's number, so that a timer running late shares nothing with the
// window's thread.
void* TimerParameter(uint32_t eventType, uint32_t notice) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(eventType) << 32 | notice);
}

Uint32 EndNotice(Uint32, void* parameter) {
  const auto bits = reinterpret_cast<uintptr_t>(parameter);
  SDL_Event event{};
  event.type = static_cast<uint32_t>(bits >> 32);
  event.user.data1 = reinterpret_cast<void*>(bits & 0xffffffffu);
  SDL_PushEvent(&event);
  return 0;  // once
}

// Clicks at the window's place reach what lies below: an empty input
// shape, through libXext where it is installed. Without it the window still
// selects no input, but swallows clicks.
void TakeNoInput(Display* connection, Window window) {
  using CombineRectangles = decltype(&XShapeCombineRectangles);
  void* const library = dlopen("libXext.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!library) return;
  if (const auto combine = reinterpret_cast<CombineRectangles>(dlsym(library, "XShapeCombineRectangles"))) {
    combine(connection, window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
  }
  dlclose(library);
}

}  // namespace

Notice::Notice(SDL_Window* window, float scale)
    : eventType_(SDL_RegisterEvents(1)),
      display_(OwnDisplay(window)),
      underGamescope_(UnderGamescope()),
      textHeight_(kTextHeight * (underGamescope_ ? kGamescopeScale : scale)) {}

Notice::~Notice() {
  if (timer_) SDL_RemoveTimer(timer_);
  if (!Usable()) return;
  Hide();
  if (window_) x_->destroyWindow(connection_, window_);
  if (pixmap_) x_->freePixmap(connection_, pixmap_);
  if (colormap_) x_->freeColormap(connection_, colormap_);
  // gamescope's server closes the connection it lent.
  if (!gamescope_) x_->closeDisplay(connection_);
}

// gamescope's server may go away (a nested gamescope ends): every call on
// its connection would fail then.
bool Notice::Usable() const { return connection_ && !(gamescope_ && gamescope_->Lost()); }

void Notice::Turn(bool on) {
  on_ = on;
  if (!on_) Hide();
}

void Notice::TrainerInFront(bool inFront) {
  trainerInFront_ = inFront;
  if (inFront) Hide();
}

// Under gamescope only its first server's overlay shows; elsewhere the
// trainer's own server.
bool Notice::Open() {
  if (tried_) return Usable();
  tried_ = true;
  library_ = std::make_unique<X11Library>();
  x_ = library_->calls();
  if (!x_) return false;
  if (underGamescope_) {
    gamescope_ = GamescopeServer::Open(*x_, display_);
    if (gamescope_) connection_ = gamescope_->connection();
  } else if (!display_.empty()) {
    connection_ = x_->openDisplay(display_.c_str());
  }
  return connection_ && MakeWindow();
}

// Override-redirect: no window manager places, decorates or focuses it. In
// 32 bits where the server has them, so that gamescope counts its alpha.
bool Notice::MakeWindow() {
  const int screen = x_->defaultScreen(connection_);
  const Window root = x_->defaultRootWindow(connection_);
  XVisualInfo argb{};
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  unsigned long mask = CWOverrideRedirect | CWBackPixel | CWBorderPixel;
  if (x_->matchVisualInfo(connection_, screen, 32, TrueColor, &argb)) {
    visual_ = argb.visual;
    depth_ = 32;
    colormap_ = x_->createColormap(connection_, root, argb.visual, AllocNone);
    attributes.colormap = colormap_;
    mask |= CWColormap;
  } else {
    visual_ = x_->defaultVisual(connection_, screen);
    depth_ = x_->defaultDepth(connection_, screen);
  }
  window_ = x_->createWindow(connection_, root, 0, 0, 1, 1, 0, depth_, InputOutput, static_cast<Visual*>(visual_),
                             mask, &attributes);
  if (!window_) return false;
  TakeNoInput(connection_, window_);
  overlayAtom_ = x_->internAtom(connection_, "GAMESCOPE_EXTERNAL_OVERLAY", False);
  nameAtom_ = x_->internAtom(connection_, "_NET_WM_NAME", False);
  utf8Atom_ = x_->internAtom(connection_, "UTF8_STRING", False);
  return true;
}

// The picture is the window's background, which the server itself draws
// again whenever the window is uncovered: nothing here waits for X's events.
void Notice::Show(std::string_view text) {
  if (!on_ || trainerInFront_ || !Open()) return;
  const int margin = static_cast<int>(kMargin * (underGamescope_ ? kGamescopeScale : textHeight_ / kTextHeight));
  // gamescope puts the overlay at the screen's corner: the margin is
  // transparent pixels of the window.
  NoticeImage image = DrawNotice(text, textHeight_, underGamescope_ ? margin : 0);
  if (image.pixels.empty()) return;
  XImage picture{};
  picture.width = image.width;
  picture.height = image.height;
  picture.format = ZPixmap;
  picture.data = reinterpret_cast<char*>(image.pixels.data());
  picture.byte_order = LSBFirst;
  picture.bitmap_unit = 32;
  picture.bitmap_bit_order = LSBFirst;
  picture.bitmap_pad = 32;
  picture.depth = depth_;
  picture.bytes_per_line = image.width * 4;
  picture.bits_per_pixel = 32;
  picture.red_mask = 0xff0000;
  picture.green_mask = 0xff00;
  picture.blue_mask = 0xff;
  if (!x_->initImage(&picture)) return;
  const Pixmap old = pixmap_;
  pixmap_ = x_->createPixmap(connection_, window_, image.width, image.height, depth_);
  const GC gc = x_->createGC(connection_, pixmap_, 0, nullptr);
  x_->putImage(connection_, pixmap_, gc, &picture, 0, 0, 0, 0, image.width, image.height);
  x_->freeGC(connection_, gc);
  x_->setWindowBackgroundPixmap(connection_, window_, pixmap_);
  if (old) x_->freePixmap(connection_, old);
  const int place = underGamescope_ ? 0 : margin;
  x_->moveResizeWindow(connection_, window_, place, place, image.width, image.height);
  x_->clearWindow(connection_, window_);
  // Its name is its text, for a screen reader, or a test.
  x_->changeProperty(connection_, window_, nameAtom_, utf8Atom_, 8, PropModeReplace,
                     reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (underGamescope_) {
    const long one = 1;
    x_->changeProperty(connection_, window_, overlayAtom_, XA_CARDINAL, 32, PropModeReplace,
                       reinterpret_cast<const unsigned char*>(&one), 1);
  }
  x_->mapRaised(connection_, window_);
  x_->flush(connection_);
  shown_ = true;
  if (timer_) SDL_RemoveTimer(timer_);
  ++shownCount_;
  timer_ = SDL_AddTimer(kShownMilliseconds, EndNotice, TimerParameter(eventType_, shownCount_));
}

// A timer of a notice since replaced ends nothing.
void Notice::OnEvent(const SDL_UserEvent& event) {
  if (reinterpret_cast<uintptr_t>(event.data1) != shownCount_) return;
  timer_ = 0;
  Hide();
}

// Unmapped before the property goes to 0: gamescope shows a mapped window
// without it in place of the game. The slot is gamescope's one overlay,
// which the Deck's performance overlay shares.
void Notice::Hide() {
  if (!shown_) return;
  shown_ = false;
  if (!Usable()) return;
  x_->unmapWindow(connection_, window_);
  if (underGamescope_) {
    const long zero = 0;
    x_->changeProperty(connection_, window_, overlayAtom_, XA_CARDINAL, 32, PropModeReplace,
                       reinterpret_cast<const unsigned char*>(&zero), 1);
  }
  x_->flush(connection_);
}

}  // namespace velmorov
