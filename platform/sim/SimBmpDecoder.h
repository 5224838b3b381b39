// Turns the bytes of a BMP file into the surface LoadImage would make of it.
#pragma once

#include "SimSurface.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

class SimBmpDecoder {
public:
    // A monochrome surface for a one-bit file with a black-then-white palette, a colour surface for every
    // other file that BmpFile::Decode reads; nothing for a file it refuses.
    static std::optional<SimSurface> Decode(const std::vector<uint8_t>& file);
};

} // namespace sim
