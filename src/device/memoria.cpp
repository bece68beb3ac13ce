// The in-memory adapter: nothing is shown, and a key is always at hand.
#include "device/presentazione.h"

namespace pareggio {

namespace {

class Memoria final : public Presentazione {
 public:
  bool attendiTasto(const Fotogramma&) override { return true; }
};

}  // namespace

std::unique_ptr<Presentazione> apriMemoria() { return std::make_unique<Memoria>(); }

}  // namespace pareggio
