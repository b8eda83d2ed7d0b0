#include "linux_programs.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>

#include "emulator/console_memory.h"
#include "shell/layout.h"

// The process's own variables, which Environment copies before applying a test's changes.
extern char** environ;

namespace velmorov::linux_e2e {

namespace {

// Added to every control's top in CentreOf, so changing it moves every computed y by the same
// amount.
constexpr int kTitleBar = 24;

// The command's output, trimmed; throws when it cannot run.
std::string Output(const std::string& command) {
  // pclose as the deleter closes the pipe and waits for the command on every return or throw; the
  // command's exit status is discarded, so only a failed popen throws.
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) throw std::runtime_error("cannot run " + command);
  std::string text;
  // fread fills the buffer until it returns 0 at end of output; trimming then drops only trailing
  // newlines and spaces, so "123\n" becomes "123".
  char buffer[256];
  while (const size_t got = fread(buffer, 1, sizeof buffer, pipe.get())) text.append(buffer, got);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// Any non-zero status throws, including a command that was killed by a signal.
void Run(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// The display is opened once, on the first call; if that fails the static stays null and every
// later call throws.
Display* TheDisplay() {
  static Display* const display = XOpenDisplay(nullptr);
  if (!display) throw std::runtime_error("no X display");
  return display;
}

// Keyed by name so that a change replaces the inherited entry: with "HOME=/y" given, an inherited
// "HOME=/x" becomes "HOME=/y", and "DISPLAY" alone removes DISPLAY. If a name is changed twice,
// the later change wins.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text(*entry);
    // An entry without '=' is keyed by its whole text.
    variables[text.substr(0, text.find('='))] = text;
  }
  for (const std::string& change : changes) {
    const size_t equals = change.find('=');
    if (equals == std::string::npos) {
      variables.erase(change);
    } else {
      variables[change.substr(0, equals)] = change;
    }
  }
  std::vector<std::string> list;
  for (const auto& [name, text] : variables) list.push_back(text);
  return list;
}

// The pointers point into `texts`, so they stay valid only while that vector lives unchanged; the
// trailing null ends the list as argv and envp require.
std::vector<char*> Pointers(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

// O_CLOEXEC keeps these pipe ends out of every spawned program, while dup2 onto descriptors 0 and
// 1 gives the child copies without that flag.
Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment, bool piped) {
  int in[2] = {-1, -1}, out[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (piped) {
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  }
  const std::vector<std::string> variables = Environment(environment);
  const std::vector<char*> args = Pointers(argv), envp = Pointers(variables);
  // posix_spawn does not search PATH, so argv[0] must be a path; it returns an error number
  // instead of setting errno.
  const int failed = posix_spawn(&id_, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes the child's ends of the pipes; otherwise its own write end would keep the
  // output pipe open, and ReadLine would never see end of file after the child exits.
  if (piped) {
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
  }
  if (failed != 0) throw std::runtime_error("cannot start " + argv[0]);
}

// Kills the child only if it still runs, then waits for it so it is reaped before the pipes close.
Child::~Child() {
  if (Running()) {
    kill(id_, SIGKILL);
    waitpid(id_, nullptr, 0);
  }
  if (input_ >= 0) close(input_);
  if (output_ >= 0) close(output_);
}

// Only meaningful on a piped Child; a short or failed write throws.
void Child::WriteLine(std::string_view line) const {
  const std::string text = std::string(line) + "\n";
  if (write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    throw std::runtime_error("the stand-in takes no input");
  }
}

// Blocks until a newline or end of file and returns the text without the newline; at end of file
// the result is empty, which RunTrainerToItsEnd uses to stop.
std::string Child::ReadLine() const {
  std::string line;
  char c = 0;
  while (read(output_, &c, 1) == 1 && c != '\n') line.push_back(c);
  return line;
}

// Polls Running every 20 ms; returns nullopt if the time runs out first.
std::optional<int> Child::WaitForExit(Clock::duration within) {
  Eventually([this] { return !Running(); }, within);
  return exitCode_;
}

// The code is cached because a child can be reaped only once. A signal is reported as 128 plus its
// number, so SIGTERM gives 143. Any waitpid result other than the id, including an error, counts
// as still running.
bool Child::Running() {
  if (exitCode_) return false;
  int status = 0;
  if (waitpid(id_, &status, WNOHANG) != id_) return true;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

// mkdtemp fills in the X's in place and creates the folder.
RuntimeFolder::RuntimeFolder() {
  char pattern[] = "/tmp/velmorov-e2e-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("no runtime folder");
  path_ = pattern;
}

// The error_code overload keeps the destructor from throwing.
RuntimeFolder::~RuntimeFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// The arguments are built in a lambda because child_ must be constructed in the initializer list,
// before the body runs.
StandIn::StandIn(const RuntimeFolder& runtime, const std::vector<std::string>& options)
    : child_([&] {
        std::vector<std::string> argv{VELMOROV_STANDIN, "--socket", (runtime.path() / "pcsx2.sock").string(),
                                      "--memory-file", (runtime.path() / "memory").string()};
        argv.insert(argv.end(), options.begin(), options.end());
        return argv;
      }(),
             {}, true) {
  const auto file = runtime.path() / "memory";
  const auto socket = runtime.path() / "pcsx2.sock";
  // The memory file is opened only after the socket appears; the wait is up to 5 s.
  if (!Eventually([&] { return std::filesystem::exists(socket); })) throw std::runtime_error("no stand-in port");
  const int fd = open(file.c_str(), O_RDWR | O_CLOEXEC);
  void* bytes = fd < 0 ? MAP_FAILED : mmap(nullptr, kConsoleMemorySize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (fd >= 0) close(fd);
  if (bytes == MAP_FAILED) throw std::runtime_error("no stand-in memory");
  memory_ = static_cast<std::byte*>(bytes);
}

StandIn::~StandIn() { munmap(memory_, kConsoleMemorySize); }

// `guest` is a byte offset into the mapping, so guest + 4 must not exceed kConsoleMemorySize.
// memcpy avoids any alignment requirement and keeps host byte order.
uint32_t StandIn::Word(uint32_t guest) const {
  uint32_t word = 0;
  std::memcpy(&word, memory_ + guest, sizeof word);
  return word;
}

void StandIn::SetWord(uint32_t guest, uint32_t value) const { std::memcpy(memory_ + guest, &value, sizeof value); }

// Sends the command, then blocks for a one-line reply; "none", or an empty line at end of file,
// gives nullopt, and stoi throws on other non-numeric text.
std::optional<int32_t> StandIn::Lowest(size_t player) const {
  Command("lowest " + std::to_string(player));
  const std::string line = child_.ReadLine();
  if (line == "none" || line.empty()) return std::nullopt;
  return std::stoi(line);
}

namespace {

// The runtime folder serves as the trainer's own XDG_CONFIG_HOME too, so that
// no test reads or writes the keys kept in the home folder; a test may name
// another.
std::vector<std::string> TrainerEnvironment(const RuntimeFolder& runtime, const std::vector<std::string>& environment) {
  // The runtime entries come first, so Environment applies the caller's changes after them and a
  // caller's XDG_CONFIG_HOME replaces this one.
  std::vector<std::string> changes{"XDG_RUNTIME_DIR=" + runtime.path().string(),
                                   "XDG_CONFIG_HOME=" + runtime.path().string()};
  changes.insert(changes.end(), environment.begin(), environment.end());
  return changes;
}

}  // namespace

// --sync waits until the process shows a visible window, and timeout caps the wait at 20 s; if
// several ids are printed, the first is used.
Trainer::Trainer(const RuntimeFolder& runtime, const std::vector<std::string>& environment)
    : child_({VELMOROV_TRAINER}, TrainerEnvironment(runtime, environment), false) {
  const std::string found =
      Output("timeout 20 xdotool search --sync --onlyvisible --pid " + std::to_string(child_.id()) + " 2>/dev/null");
  if (found.empty()) throw std::runtime_error("the trainer shows no window");
  window_ = std::stoul(found.substr(0, found.find('\n')));
}

TrainerEnd RunTrainerToItsEnd(const RuntimeFolder& runtime, const std::vector<std::string>& environment,
                              Clock::duration within) {
  const std::vector<std::string> changes = TrainerEnvironment(runtime, environment);
  // Its stderr through the pipe, its stdout to nowhere.
  Child trainer({"/bin/sh", "-c", "exec \"$0\" 2>&1 >/dev/null", VELMOROV_TRAINER}, changes, true);
  TrainerEnd end{trainer.WaitForExit(within), {}};
  // Killing on timeout, then waiting, closes the pipe's write end so the reads below reach end of
  // file.
  if (!end.exitCode) {
    kill(trainer.id(), SIGKILL);
    trainer.WaitForExit(5s);
  }
  // Stops at end of file or at the first empty line.
  for (std::string line = trainer.ReadLine(); !line.empty(); line = trainer.ReadLine()) end.lines.push_back(line);
  return end;
}

std::string Trainer::Title() const { return Output("xdotool getwindowname " + std::to_string(window_)); }

// lround rounds halves away from zero: 3 at scale 1.5 is 4.5, which becomes 5.
int Trainer::Scaled(int coordinate) const { return static_cast<int>(std::lround(static_cast<float>(coordinate) * scale_)); }

// Takes the first control whose kind matches `button` and whose number matches `number`; labels
// never match. Throws if there is no such control.
std::pair<int, int> Trainer::CentreOf(WindowName window, bool button, int number) const {
  for (const ControlLayout& control : LayoutOf(window).controls) {
    const bool isButton = control.kind == ControlKind::PushButton;
    if (isButton != button || control.number != number || control.kind == ControlKind::Label) continue;
    return {Scaled(kLeft + control.left + control.width / 2), Scaled(kTop + kTitleBar + control.top + control.height / 2)};
  }
  throw std::logic_error("no such control");
}

// The pointer rests on the place first, so that the press comes after the
// move whatever the load.
void Trainer::ClickAt(int x, int y, int button) const {
  // --window makes x and y relative to the trainer's window.
  const std::string window = std::to_string(window_);
  Run("xdotool mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
  std::this_thread::sleep_for(50ms);
  Run("xdotool click " + std::to_string(button));
}

void Trainer::ClickButton(WindowName window, int number, int mouseButton) const {
  const auto [x, y] = CentreOf(window, true, number);
  ClickAt(x, y, mouseButton);
}

void Trainer::HoldButton(WindowName window, int number) const {
  const auto [x, y] = CentreOf(window, true, number);
  Run("xdotool mousemove --window " + std::to_string(window_) + " " + std::to_string(x) + " " + std::to_string(y));
  Settled();
  Run("xdotool mousedown 1");
  std::this_thread::sleep_for(1500ms);
  Run("xdotool mouseup 1");
}

void Trainer::TypeInto(WindowName window, int editBox, std::string_view text) const {
  const auto [x, y] = CentreOf(window, false, editBox);
  ClickAt(x, y);
  // --clearmodifiers keeps held modifiers from changing ctrl+a; the field is selected whole and
  // then erased.
  Run("xdotool key --clearmodifiers ctrl+a BackSpace");
  if (!text.empty()) Run("xdotool type --delay 20 -- '" + std::string(text) + "'");
}

void Trainer::Key(std::string_view name) const { Run("xdotool key " + std::string(name)); }

void Trainer::Resize(int width, int height) const {
  Run("xdotool windowsize " + std::to_string(window_) + " " + std::to_string(width) + " " + std::to_string(height));
}

void Trainer::TakeFocus() const { Run("xdotool windowfocus --sync " + std::to_string(window_)); }

void Trainer::HoldKey(std::string_view name) const {
  // One xdotool run chains keydown, a 0.2 s pause and keyup.
  Run("xdotool keydown " + std::string(name) + " sleep 0.2 keyup " + std::string(name));
}

// The copy covers bytes_per_line times height, row padding included; on failure the result is
// empty, and two empty captures compare equal.
Pixels Trainer::Capture() const {
  Display* display = TheDisplay();
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window_, &attributes)) return {};
  XImage* image = XGetImage(display, window_, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return {};
  const auto* data = reinterpret_cast<const uint8_t*>(image->data);
  Pixels pixels(data, data + static_cast<size_t>(image->bytes_per_line) * image->height);
  XDestroyImage(image);
  return pixels;
}

// Up to 50 tries 100 ms apart, about 5 s; if the window never holds still, the last capture is
// returned.
Pixels Trainer::Settled() const {
  Pixels last = Capture();
  for (int tries = 0; tries < 50; ++tries) {
    std::this_thread::sleep_for(100ms);
    Pixels now = Capture();
    if (now == last) return now;
    last = std::move(now);
  }
  return last;
}

bool Trainer::WaitForChangeFrom(const Pixels& before, Clock::duration within) const {
  if (!Eventually([&] { return Capture() != before; }, within)) return false;
  Settled();
  return true;
}

Pixels Trainer::Hover(WindowName window, int button) const {
  const auto [x, y] = CentreOf(window, true, button);
  Run("xdotool mousemove --window " + std::to_string(window_) + " " + std::to_string(x) + " " + std::to_string(y));
  return Settled();
}

// Hovering first puts any hover effect into `before`, so the change waited for comes from the
// click.
void Trainer::Open(WindowName from, int button) const {
  const Pixels before = Hover(from, button);
  Run("xdotool click 1");
  if (!WaitForChangeFrom(before)) throw std::runtime_error("no window opened");
}

void Trainer::Screenshot(std::string_view name) const { SaveScreenshot(std::to_string(window_), name); }

// Uses ImageMagick's import; without VELMOROV_SHOTS it returns without doing anything.
void SaveScreenshot(const std::string& window, std::string_view name) {
  const char* folder = std::getenv("VELMOROV_SHOTS");
  if (!folder) return;
  std::filesystem::create_directories(folder);
  const std::string path = (std::filesystem::path(folder) / (std::string(name) + ".png")).string();
  Run("import -window " + window + " '" + path + "'");
}

// Each wchar_t is encoded as one code point of one to three bytes: U+00E9 gives C3 A9, and 满
// (U+6EE1) gives E6 BB A1.
std::string ToUtf8(std::wstring_view text) {
  std::string utf8;
  for (const wchar_t wide : text) {
    const auto c = static_cast<uint32_t>(wide);
    if (c < 0x80) {
      utf8.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      utf8.push_back(static_cast<char>(0xC0 | c >> 6));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      utf8.push_back(static_cast<char>(0xE0 | c >> 12));
      utf8.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return utf8;
}

// The first ask resets the lowest-since-last-ask value, so the second covers only the second
// between them; at least 216 passes, and nullopt fails.
bool HealthHeldForASecond(const StandIn& standIn) {
  standIn.Lowest(0);
  std::this_thread::sleep_for(1s);
  const auto lowest = standIn.Lowest(0);
  return lowest && *lowest >= 256 - 40;
}

}  // namespace velmorov::linux_e2e
