// The page's screen: the picture on the page's canvas (<canvas
// id="schermo">, 640 x 480), a key or a click on the page for the next.
// Each picture is also handed to the page as the PNG file pareggio-png
// writes for it, so that the page can save what its user sees.
#pragma once

#include <memory>

#include "device/presentation/presentazione.h"

namespace pareggio {

// nullptr when the page has no canvas.
std::unique_ptr<Presentazione> apriTela();

}  // namespace pareggio
