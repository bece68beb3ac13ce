// The keyboard: a single key read without echo from the controlling
// terminal, never from standard input's buffer.
#pragma once

namespace pareggio {

// Reads one key and discards it. With no controlling terminal (cron, CI,
// setsid) it returns at once, as it does when the terminal has gone.
void leggiTasto();

}  // namespace pareggio
