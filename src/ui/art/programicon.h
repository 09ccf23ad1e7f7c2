// The program's picture at any size: for the installed desktop icons and for
// screens with more than one device pixel to the point. Works on QImage only,
// so it needs no QGuiApplication.
#pragma once

#include <QImage>

namespace velmora::art {

// The program's picture, the ball and pencil of ProgramPicture(), painted
// with smooth shapes at size x size pixels on the same navy ground with
// slightly rounded corners. ARGB32, transparent outside the ground.
QImage DrawnProgramPicture(int size);

// The picture for an icon of size x size pixels: the pixel drawings at 16
// and 32, the painted picture at every other size.
QImage ProgramIconImage(int size);

} // namespace velmora::art
