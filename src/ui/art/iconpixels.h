// The program's icon at the installed sizes, as pixels: written at build
// time by tools/make_icons from ProgramIconImage (programicon.h), so that the
// window's icon is at hand at start without drawing it.
#pragma once

#include <cstdint>
#include <span>

namespace velmora::art {

// One size of the icon: Size x Size pixels, row by row from the top, each a
// premultiplied ARGB32 value (QImage::Format_ARGB32_Premultiplied).
struct IconPixels {
    int Size;
    const std::uint32_t* Pixels;
};

// Every size, smallest first (iconpixels.cpp in the build folder).
std::span<const IconPixels> BuiltIconPixels();

} // namespace velmora::art
