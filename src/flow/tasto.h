// The key wait of the run: one key, from the open graphics screen while
// there is one, else from the keyboard (never from standard input).
#pragma once

namespace pareggio {

// Reads one key and discards it; returns at once with no keyboard to wait
// for (no controlling terminal, or the screen was closed).
void getch();

}  // namespace pareggio
