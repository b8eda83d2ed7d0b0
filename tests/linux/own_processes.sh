#!/bin/sh
# Runs the command in a process namespace of its own, with its own /proc:
# the trainer under test then finds the test's stand-in and no other
# pcsx2-qt that runs on the machine (another test's, a developer's). The
# command, and all it started, ends with it. Creating the namespace needs
# root; without it the command runs as it is.
if unshare --pid --fork --mount-proc true 2>/dev/null; then
  exec unshare --pid --fork --kill-child --mount-proc "$@"
fi
exec "$@"
