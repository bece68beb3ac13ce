// SDL2, for the window adapter: loaded only when a window is to open (see
// libreria.h). Its headers stay, for the types and the exact declarations.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include "device/presentation/libreria.h"

namespace pareggio {

// The functions taken from libSDL2-2.0.so.0, each once.
#define PAREGGIO_FUNZIONI_SDL(F, p) \
  F(p, SetHint) \
  F(p, SetHintWithPriority) \
  F(p, InitSubSystem) \
  F(p, GetCurrentVideoDriver) \
  F(p, QuitSubSystem) \
  F(p, Quit) \
  F(p, GetDisplayUsableBounds) \
  F(p, CreateWindow) \
  F(p, DestroyWindow) \
  F(p, SetWindowMinimumSize) \
  F(p, GetWindowWMInfo) \
  F(p, SetWindowTitle) \
  F(p, ShowWindow) \
  F(p, HideWindow) \
  F(p, GetWindowBordersSize) \
  F(p, SetWindowSize) \
  F(p, SetWindowPosition) \
  F(p, PollEvent) \
  F(p, EventState) \
  F(p, GetWindowSurface) \
  F(p, UpdateWindowSurface) \
  F(p, CreateRGBSurfaceWithFormat) \
  F(p, FreeSurface) \
  F(p, MapRGB) \
  F(p, LockSurface) \
  F(p, UnlockSurface) \
  F(p, UpperBlit)

PAREGGIO_TABELLA(Sdl, sdl, "libSDL2-2.0.so.0", SDL_, PAREGGIO_FUNZIONI_SDL)

}  // namespace pareggio
