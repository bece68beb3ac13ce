// The window's title for window managers that read only the legacy WM_NAME
// property: that property is Latin-1 (STRING), so the UTF-8 title is
// converted here. Kept apart from Xlib so it can be checked without a
// display; the UTF-8 title itself goes to _NET_WM_NAME unchanged.
#pragma once

#include <string>
#include <string_view>

namespace pareggio {

// The UTF-8 text in Latin-1: characters up to U+00FF as themselves, the
// dashes U+2010-U+2015 and the minus sign U+2212 as an ASCII hyphen,
// anything else (and any byte that is not valid UTF-8) as '?'.
std::string titoloLatino1(std::string_view utf8);

}  // namespace pareggio
