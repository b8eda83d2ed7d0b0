// The Linux benchmark's start-up timing: from starting the trainer until
// its host window shows the first frame drawn, found by its pixels.
//
// Usage: velmorov_first_frame TRAINER   (prints the milliseconds)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::optional<unsigned long> PidOf(Display* display, Window window, Atom pidAtom) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &left, &data) !=
          Success ||
      !data) {
    return std::nullopt;
  }
  const unsigned long pid = count == 1 ? *reinterpret_cast<unsigned long*>(data) : 0;
  XFree(data);
  return pid;
}

// A top-level window of the process whose pixels are no longer all black:
// the first frame has its background.
bool Drawn(Display* display, pid_t pid) {
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
  if (pidAtom == None) return false;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return false;
  bool drawn = false;
  for (unsigned int i = 0; i < count && !drawn; ++i) {
    if (PidOf(display, children[i], pidAtom) != static_cast<unsigned long>(pid)) continue;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    XImage* image = XGetImage(display, children[i], attributes.width - 2, attributes.height - 2, 1, 1, AllPlanes,
                              ZPixmap);
    if (!image) continue;
    drawn = (XGetPixel(image, 0, 0) & 0xFFFFFF) != 0;
    XDestroyImage(image);
  }
  if (children) XFree(children);
  return drawn;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: velmorov_first_frame TRAINER\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  // Other programs' windows may go while they are looked at.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  char* args[] = {argv[1], nullptr};
  pid_t pid = 0;
  const auto start = Clock::now();
  if (posix_spawn(&pid, argv[1], nullptr, nullptr, args, environ) != 0) return 1;
  while (!Drawn(display, pid)) {
    if (Clock::now() - start > std::chrono::seconds(30)) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::printf("%.0f\n", std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XCloseDisplay(display);
  return 0;
}
