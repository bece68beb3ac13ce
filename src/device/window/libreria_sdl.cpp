/*
 * Looks up SDL functions by name in the loaded library and stores them in the table that sdl()
 * returns; tabellaUnica is given riempi as the step that fills it.
 */
#include "device/window/libreria_sdl.h"

namespace pareggio {

namespace {

// True only if the whole chain succeeds: && stops at the first lookup that fails, and the entries
// after it are not tried.
bool riempi(Sdl& t) {
  const Libreria& l = t.libreria;
// One name gives both the field and the symbol: PRENDI(Quit) becomes l.prendi(t.Quit, "SDL_Quit").
#define PRENDI(nome) l.prendi(t.nome, "SDL_" #nome)
  return PRENDI(SetHint) &&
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
}

}  // namespace

const Sdl* sdl() { return tabellaUnica(&riempi); }

}  // namespace pareggio
