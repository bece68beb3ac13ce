// The coverage counters of a forked child, handed back to its parent: a
// shared copy that the child fills before it ends and the parent copies
// back into its own counters, so libFuzzer sees what the child reached.
#pragma once

namespace copertura {

// Maps the shared copy; call once in the parent, before the first fork.
void prepara() noexcept;
// In the child, as its last step.
void salva() noexcept;
// In the parent, after the child ended.
void riporta() noexcept;

}  // namespace copertura
