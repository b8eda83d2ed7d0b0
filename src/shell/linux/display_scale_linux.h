// How many pixels the front draws per design pixel, following the desktop.
#pragma once

namespace velmorov {

// GDK_SCALE when set (GNOME and the Steam Deck's desktop), otherwise the
// display's DPI over 96, which SDL takes from Xft.dpi when the desktop sets
// it; 1 at 96 DPI, in quarter steps from 1 to 4. Needs SDL's video.
float DisplayScale();

}  // namespace velmorov
