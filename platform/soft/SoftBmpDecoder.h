// Turns the bytes of a BMP file into the surface LoadImage would make of it.
#pragma once

#include "SoftSurface.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace soft {

class SoftBmpDecoder {
public:
    // A monochrome surface for a one-bit file with a black-then-white palette, a colour surface for every
    // other file that BmpFile::Decode reads; nothing for a file it refuses.
    static std::optional<SoftSurface> Decode(const std::vector<uint8_t>& file);
};

} // namespace soft
