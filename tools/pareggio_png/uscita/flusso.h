// A target that is a stream rather than a file of a folder: a character
// device (/dev/null, a terminal), a FIFO, or a descriptor the program was
// started with (/dev/stdout, /dev/fd/N, /proc/self/fd/N, and "-" for
// standard output). Such a target is written through, as every Unix tool
// writes to it: it is not replaced, and it is not part of the set that is
// replaced as one result (uscita_atomica.h).
#pragma once

#include <optional>
#include <string>

namespace pareggio {

struct Flusso {
  int descrittore = -1;  // a descriptor of this process to write to, or -1
  std::string percorso;  // when descrittore is -1: the device or FIFO to open
};

// The stream `percorso` names, itself or through its symbolic links; nothing
// when it names an ordinary file or nothing yet (such a target, a link
// included, is replaced with the set). Throws ErroreUscita for a descriptor
// that is not open for writing.
std::optional<Flusso> flussoDi(const std::string& percorso);

// Writes `contenuto` to the stream, all of it; throws ErroreUscita, naming
// `nome`, when it cannot. A FIFO is opened here, and waits for its reader
// as any writer of a FIFO does.
void scriviNelFlusso(const Flusso& f, const std::string& nome, const std::string& contenuto);

}  // namespace pareggio
