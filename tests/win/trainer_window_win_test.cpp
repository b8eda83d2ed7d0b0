// A trainer window whose creation stops part-way: its object is deleted
// exactly once, whether the window already holds it or not. Windows stops the
// creation where a CBT hook says so, as it would for a control it cannot make.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

#include "actions/lock_table.h"
#include "emulator/emulator_attachment.h"
#include "emulator/emulator_process_win.h"
#include "emulator/process_list_win.h"
#include "shell/win/hotkeys_win.h"
#include "shell/win/trainer_window_win.h"

// Every block of this program carries a state word in front of it. While a
// watch runs, deleted blocks stay allocated, so that a second delete of one
// is seen instead of corrupting the heap.
namespace {

constexpr uint64_t kAllocated = 0xA110CA7EDA110CA7, kAllocatedWatched = 0xA110CA7ED3A7C4ED,
                   kDeleted = 0xDE1E7EDDDE1E7EDD;
constexpr size_t kHeader = 16;  // keeps the alignment malloc gives

struct Watch {
  std::atomic<bool> running{false};
  std::atomic<int> allocated{0}, deleted{0}, deletedTwice{0};
};
Watch watch;

void Release(void* object) {
  if (!object) return;
  auto& state = *reinterpret_cast<uint64_t*>(static_cast<char*>(object) - kHeader);
  if (state == kDeleted) {
    ++watch.deletedTwice;
    return;
  }
  if (state == kAllocatedWatched) ++watch.deleted;
  state = kDeleted;
  if (!watch.running) std::free(&state);
}

}  // namespace

void* operator new(std::size_t size) {
  void* block = std::malloc(size + kHeader);
  if (!block) throw std::bad_alloc();
  const bool watched = watch.running;
  *static_cast<uint64_t*>(block) = watched ? kAllocatedWatched : kAllocated;
  if (watched) ++watch.allocated;
  return static_cast<char*>(block) + kHeader;
}

void operator delete(void* object) noexcept { Release(object); }
void operator delete(void* object, std::size_t) noexcept { Release(object); }

namespace velmorov {
namespace {

struct Deletions {
  int allocated = 0, deleted = 0, deletedTwice = 0;
};

template <typename Step>
Deletions Watching(Step step) {
  watch.allocated = watch.deleted = watch.deletedTwice = 0;
  watch.running = true;
  step();
  watch.running = false;
  return {watch.allocated, watch.deleted, watch.deletedTwice};
}

// Windows cancels a window's creation when the hook answers 1 to HCBT_CREATEWND.
template <bool refuseChild>
LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    const bool child = (reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs->style & WS_CHILD) != 0;
    if (child == refuseChild) return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

struct HookDeleter {
  void operator()(HHOOK hook) const { UnhookWindowsHookEx(hook); }
};
using UniqueHook = std::unique_ptr<std::remove_pointer_t<HHOOK>, HookDeleter>;

struct Case {
  const char* name;
  HOOKPROC refusal;  // nullptr: nothing fails
};

TEST(TrainerWindowCreation, DeletesTheWindowsObjectExactlyOnce) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  ASSERT_TRUE(TrainerWindow::RegisterClasses(instance));
  const ToolhelpProcessSource processes;
  const WindowsProcessOpener opener;
  EmulatorAttachment emulator(processes, opener);
  LockTable locks;
  Hotkeys hotkeys(instance, emulator, locks);
  KeptStore kept(nullptr);
  const App app{instance, emulator, locks, hotkeys, /*locksAvailable=*/false, kept};

  const Case cases[] = {
      {"a control fails, after the window took its object", Refuse<true>},
      {"the window fails, before it took its object", Refuse<false>},
      {"nothing fails; the window is destroyed", nullptr},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    bool created = false;
    const Deletions deletions = Watching([&] {
      const UniqueHook hook(each.refusal ? SetWindowsHookExW(WH_CBT, each.refusal, nullptr, GetCurrentThreadId())
                                         : nullptr);
      // BasicWindow: an information box with a brush of its own among the controls.
      const HWND window = TrainerWindow::Create(app, WindowName::Basic, nullptr);
      created = window != nullptr;
      if (window) DestroyWindow(window);
    });
    EXPECT_EQ(created, each.refusal == nullptr);
    EXPECT_GT(deletions.allocated, 0);
    EXPECT_EQ(deletions.deleted, deletions.allocated);
    EXPECT_EQ(deletions.deletedTwice, 0);
    // A window without an owner posts WM_QUIT as it goes, which would end a later loop.
    MSG quit{};
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  }
}

}  // namespace
}  // namespace velmorov
