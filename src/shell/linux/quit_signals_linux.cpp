/*
 * Turns SIGTERM and SIGINT into SDL quit events on a thread that takes them with sigwait, which
 * needs them blocked in every thread. The destructor sends SIGUSR1 to that thread to end it.
 */
#include "shell/linux/quit_signals_linux.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>

namespace velmorov {

namespace {

// SIGUSR1 stops the thread itself.
sigset_t Taken() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGUSR1);
  return signals;
}

}  // namespace

void QuitSignals::BlockInThisThread() {
  const sigset_t signals = Taken();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

QuitSignals::QuitSignals()
    : thread_([] {
        const sigset_t signals = Taken();
        for (;;) {
          int taken = 0;
          if (sigwait(&signals, &taken) != 0 || taken == SIGUSR1) return;
          SDL_Event quit{};
          quit.type = SDL_QUIT;
          SDL_PushEvent(&quit);
        }
      }) {}

QuitSignals::~QuitSignals() {
  // Aimed at this thread alone; as the signal is blocked, sigwait takes it.
  pthread_kill(thread_.native_handle(), SIGUSR1);
  thread_.join();
}

}  // namespace velmorov
