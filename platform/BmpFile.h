// The BMP file format, for both sides of the platform layer: checking what a file's headers (and, for a
// run-length file, its runs) say before anything reads its pixels, decoding it into colours, and encoding
// the 24-bit files the saver writes. Pure format code: it touches no file and no system service.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class BmpFile {
public:
    enum class Compression {
        None,      // rows of pixels as they are
        Bitfields, // 16 or 32 bits with colour masks
        Rle8,      // 8-bit indices, run-length coded
        Rle4,      // 4-bit indices, run-length coded
    };

    // What the headers of a BMP file say, once every field has been checked against the file's size.
    struct Layout {
        size_t headerSize = 0; // 12 (the old core header) or 40 and later versions
        int width = 0;
        int height = 0;       // rows, always positive
        bool topDown = false; // the file stored a negative height: first row on top
        int bitsPerPixel = 0; // 1, 4, 8, 16, 24 or 32
        Compression compression = Compression::None;
        // Red, green and blue masks of a 16- or 32-bit pixel: the file's own with bit fields, the format's
        // defaults (5-5-5 and 8-8-8) without. Each is one unbroken run of bits.
        uint32_t masks[3] = {};
        size_t paletteOffset = 0;
        int paletteEntries = 0;      // entries present in the file; indices past them read as black
        size_t paletteEntrySize = 0; // 3 (core header) or 4 bytes
        size_t pixelOffset = 0;
        size_t pixelBytes = 0; // the rows, or the run-length stream
        size_t stride = 0;     // bytes per stored row; 0 for run-length files
        // A one-bit file whose palette is black then white: the system loads it as a monochrome bitmap
        // (bit 1 white). Any other file, one-bit files with other palettes included, loads in colour.
        bool monochrome = false;
    };

    // A decoded picture: width * height colour references (0x00BBGGRR), top row first.
    struct Image {
        int width = 0;
        int height = 0;
        bool monochrome = false; // as Layout::monochrome: every pixel is black or white
        std::vector<uint32_t> pixels;
    };

    // Largest picture a file or a bitmap may hold: 32767 pixels a side, as on an X server, and 1 G pixels
    // (4 GB at 32 bits), which every picture of such sides stays within; any screen the system can show
    // fits. Pixel counts are reckoned in 64 bits.
    static constexpr int kMaxSide = 32767;
    static constexpr int64_t kMaxPixels = int64_t{1} << 30;
    // A run-length file may say it holds at most 64 M pixels: a stream of a few bytes can claim any size
    // (an early end of the picture leaves the rest black), so its header alone would make a reader
    // allocate as much as it says. An uncompressed file holds every row it claims, so its own size bounds
    // its picture.
    static constexpr int64_t kMaxRunLengthPixels = int64_t{1} << 26;

    // Checks a file: magic "BM"; a core header (12 bytes: 1, 4, 8 or 24 bits) or an info header of 40
    // bytes or a later version; planes 1; 1, 4, 8, 16, 24 or 32 bits; no compression, bit fields at 16 or
    // 32 bits, RLE8 at 8 and RLE4 at 4 bits (bottom-up only, with the stream's size given); a size that is
    // neither zero nor beyond the limits above (those of run-length files included); masks, palette and every
    // pixel row or the whole stream inside the file, after the palette; for a run-length file, every run
    // inside the picture and the end code present (see BmpRle). False for anything else: a reader may then
    // touch exactly the bytes the layout names.
    static bool ReadLayout(const std::vector<uint8_t>& file, Layout& layout);

    // The picture a file holds, as the system would load it; false when ReadLayout refuses the file.
    // Pixels that a run-length stream skips (with a move, an early end of line or of the picture) stay
    // black, as they do when the system writes such a stream into a new bitmap.
    static bool Decode(const std::vector<uint8_t>& file, Image& image);

    // A complete 24-bit bottom-up BMP file of width x height pixels. The pixels are COLORREF values
    // (0x00BBGGRR), top row first, width * height of them. Empty when the size is not positive, the pixel
    // count does not match, or the file would not fit the format's 32-bit size fields.
    static std::vector<uint8_t> EncodeBmp24(int width, int height,
                                            const std::vector<uint32_t>& colorrefPixels);
};
