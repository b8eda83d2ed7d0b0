// The emulator's port at its edges, timed: a press against the bare round
// trips of its requests, a press while another tool holds the port, and
// presses while the lock thread waits on a port that answers late.
#pragma once

#include "actions/row_id.h"
#include "emulator/memory_action.h"
#include "report.h"

namespace velmorov::bench {

// `press` is a one-write row at a fixed address, its value taken; the locked
// row is the one the lock thread holds meanwhile.
void TimePortEdges(Report& report, const TakenAction& press, RowId lockedRow, const MemoryAction& lockedAction);

}  // namespace velmorov::bench
