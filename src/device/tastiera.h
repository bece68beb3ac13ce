// The keyboard: a single key read without echo from the controlling
// terminal, never from standard input's buffer, and the terminal always
// given back as it was.
#pragma once

namespace pareggio {

// Reads one key and discards it. While the graphics device is open the key
// may come from its window too. With no controlling terminal (cron, CI,
// setsid) it returns at once, as it does when the terminal has gone.
void getch();

// Gives the terminal back (line mode, echo, and what a terminal adapter
// changed) from anywhere, a signal handler included. Safe to call twice.
void ripristinaTerminale() noexcept;

}  // namespace pareggio
