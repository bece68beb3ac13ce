// pareggio's options (the annotated charts, the measures) are run by
// pareggio-esteso, the same program linked with the analysis and the maths
// library, so that a run without options loads neither.
#pragma once

namespace pareggio {

// Replaces the process with pareggio-esteso given the same arguments,
// before any prompt. It is looked for in the running program's folder (a
// build tree), then in the programs' internal folder of the installation
// (libexec/pareggio, seen from the program's folder). Returns only when it
// cannot be run, after a message on standard error: the status to end with.
int eseguiEsteso(char** argv);

}  // namespace pareggio
