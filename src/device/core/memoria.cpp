/*
 * Supplies an adapter that ignores the picture and answers each wait at once, so nothing blocks.
 */
#include "device/core/memoria.h"

namespace pareggio {

namespace {

class Memoria final : public Presentazione {
 public:
  bool attendiTasto(const Fotogramma&) override { return true; }
};

}  // namespace

std::unique_ptr<Presentazione> apriMemoria() { return std::make_unique<Memoria>(); }

}  // namespace pareggio
