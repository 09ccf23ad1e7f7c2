// The program's own artwork: its picture, the tab images and the About icon.
// Everything is built from the XPM drawings in drawings.h on each call (the
// window icon from its pixels written at build time), so the functions may be
// used only while a QGuiApplication exists.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QRgb>

namespace velmora::art {

// The tab images are drawn on this colour; it never reaches the screen.
inline constexpr QRgb kKeyColour = qRgb(0, 255, 0);
inline constexpr int kTabImageCount = 7;

// 32 x 32, opaque 24-bit colour: the About window's picture.
QPixmap ProgramPicture();
// The picture for a screen of that many device pixels to the point: the
// pixel drawing at 1, the painted picture above.
QPixmap ProgramPictureFor(qreal devicePixelRatio);
// The window icon: the program's picture at 16 to 256 pixels, as
// ProgramIconImage draws it (taken from the pixels written at build time).
QIcon ProgramIcon();

// Image n (1 to 7) of the tab strips, 16 x 16 with a transparent background:
// 1 to 6 are the party creatures' portraits, 7 the ball emblem. Any other n
// gives a null pixmap.
QPixmap TabImage(int n);

// Image n as a tab icon, with a smooth double-size version for HiDPI screens.
QIcon TabIcon(int n);

// The About window's icon, in 16 and 32 pixel sizes.
QIcon AboutIcon();

} // namespace velmora::art
