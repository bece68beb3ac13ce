// No screen: a program that only draws into memory.
#include "device/presentation/schermi.h"

namespace pareggio {

constinit const Schermi SCHERMI{nullptr, nullptr};

}  // namespace pareggio
