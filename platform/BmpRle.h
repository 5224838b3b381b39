// The run-length coded pixels of a BMP file (RLE8 and RLE4), read strictly. The system's own reader clips a
// run that reaches past its row and stops at the first code that leaves the picture; here any such code
// refuses the whole stream, so a damaged file is never half drawn and nothing is written out of place.
// The one allowance: a row may be coded as wide as a stored row of an uncompressed file, padding
// included, as common writers do; the padding pixels are dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

class BmpRle {
public:
    // Told every pixel that the stream sets: x from the left, row 0 at the bottom of the picture (the
    // stream's own order), the palette index.
    using PixelSink = std::function<void(int x, int row, uint8_t index)>;

    // Reads the stream of a width x height picture of 8- or 4-bit indices. The codes: a count and an index
    // (RLE4: two indices taken in turn) for a run; 0, 0 ends a line; 0, 1 ends the picture; 0, 2, dx, dy
    // moves right and up; 0, n (n >= 3) gives n indices as they are, padded to a whole 16-bit word. What
    // follows the end-of-picture code is ignored. False when the stream ends before that code (the system
    // would then leave out the last runs), a run or a literal reaches past its row's padding or lies above
    // the picture, or a move or a line end takes the cursor further than just past a row's padding or the
    // picture's top row. An empty sink only checks.
    static bool Read(const uint8_t* stream, size_t size, int width, int height, int bitsPerIndex,
                     const PixelSink& sink);
};
