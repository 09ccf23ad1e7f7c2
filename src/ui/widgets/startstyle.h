#pragma once

namespace velmora {

// Wraps the application's style so that the menu bar's extension button,
// which shows only when the menus do not fit, takes its icon from the style
// when it is first drawn, not when the menu bar is made. The style reads that
// icon from an image file, and the first image file read loads every image
// format plugin: about 2 ms and 0.5 MB at start. Call it once the application
// exists and before the first window is made; everything else is the style's.
void DeferMenuBarIcon();

} // namespace velmora
