/*
 * Resolves the SDL functions at run time into one table shared by the whole process. The first
 * call to sdl() opens the library and looks up the names in turn; later calls only return the
 * stored pointer, which is null if any step failed.
 */
#include "device/libreria_sdl.h"

#include <memory>

namespace pareggio {

// The static is initialised once, even if several threads make the first call together. A null
// result is kept too, so a failed load is not tried again.
const Sdl* sdl() {
  // Never destroyed: an adapter held by a static may still use it while
  // exit runs the static destructors.
  static const Sdl* const tabella = []() -> const Sdl* {
    auto t = std::make_unique<Sdl>();
    const Libreria& l = t->libreria;
// PRENDI(Quit) stores the address of "SDL_Quit" in t->Quit; the member must therefore bear the
// function's name without its prefix.
#define PRENDI(nome) l.prendi(t->nome, "SDL_" #nome)
    const bool tutte = l.aperta() &&
                       PRENDI(SetHint) &&
                       PRENDI(SetHintWithPriority) &&
                       PRENDI(InitSubSystem) &&
                       PRENDI(GetCurrentVideoDriver) &&
                       PRENDI(QuitSubSystem) &&
                       PRENDI(Quit) &&
                       PRENDI(GetDisplayUsableBounds) &&
                       PRENDI(CreateWindow) &&
                       PRENDI(DestroyWindow) &&
                       PRENDI(SetWindowMinimumSize) &&
                       PRENDI(GetWindowWMInfo) &&
                       PRENDI(SetWindowTitle) &&
                       PRENDI(ShowWindow) &&
                       PRENDI(HideWindow) &&
                       PRENDI(GetWindowBordersSize) &&
                       PRENDI(SetWindowSize) &&
                       PRENDI(SetWindowPosition) &&
                       PRENDI(PollEvent) &&
                       PRENDI(GetWindowSurface) &&
                       PRENDI(UpdateWindowSurface) &&
                       PRENDI(CreateRGBSurfaceWithFormat) &&
                       PRENDI(FreeSurface) &&
                       PRENDI(MapRGB) &&
                       PRENDI(LockSurface) &&
                       PRENDI(UnlockSurface) &&
                       PRENDI(UpperBlit);
#undef PRENDI
    // release() gives up ownership, so the complete table outlives this lambda.
    return tutte ? t.release() : nullptr;
  }();
  return tabella;
}

}  // namespace pareggio
