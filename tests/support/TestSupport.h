// Helpers shared by the tests of both sides: a scratch folder, BMP files made from small pixel tables, and
// memory surfaces that can be filled, read back and compared pixel by pixel.
#pragma once

#include "platform/Drawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Base fixture of the platform tests. Natively every test starts in a fresh simulated world and must end
// with no GDI object or borrowed DC left; under wine the real system serves as it is.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A new empty folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& Path() const { return m_path; } // no trailing separator
    std::wstring File(const std::wstring& name) const;  // Path() + separator + name

private:
    std::wstring m_path;
};

// The bytes of a BMP file (40-byte info header, BI_RGB) holding width x height pixels given as COLORREF
// values, top row first. bitsPerPixel is 1, 4, 8, 24 or 32; topDown stores a negative height. Indexed
// depths use the given palette, or when it is empty the distinct colours of the table in order of first
// appearance (a one-bit table of black and white gets black first, white second). Fails the current test
// and returns an empty vector when the colours do not fit the palette.
std::vector<uint8_t> MakeBmp(int width, int height, const std::vector<COLORREF>& pixels, int bitsPerPixel,
                             bool topDown = false, const std::vector<COLORREF>& palette = {});
// A run-length coded BMP file (40-byte info header): RLE8 for 8 bits, RLE4 for 4, the stream as given
// (its size in the header) right after the palette.
std::vector<uint8_t> MakeRleBmp(int width, int height, int bitsPerPixel, const std::vector<COLORREF>& palette,
                                const std::vector<uint8_t>& stream);

// Little-endian fields of file bytes; the bytes must exist.
void Put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value);
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value);
uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at);

// A file of the tests' data folder (tests/data), for instance L"bmp/many-bmp3-rle8.bmp".
std::wstring DataFile(const std::wstring& relativePath);

// Writes bytes to a file, replacing it; fails the current test when it cannot.
void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::wstring& path); // empty when the file cannot be read

// An off-screen surface: a memory DC with a bitmap selected, released (old bitmap selected back, bitmap
// and DC deleted) at the end. Colour surfaces are compatible with the screen DC; monochrome ones are made
// from a fresh memory DC, as the engine makes its masks.
struct Surface {
    enum Kind { Color, Mono };
    Surface(int width, int height, Kind kind = Color);
    // Takes over a bitmap (for instance a loaded file): selects it into a new memory DC made compatible
    // with the screen DC. width and height come from GetObjectA.
    explicit Surface(HBITMAP adopted);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    bool Ok() const { return dc != 0 && bitmap != 0 && oldBitmap != 0; }
    void Fill(COLORREF color);                      // every pixel, through SetPixel
    void Fill(const std::vector<COLORREF>& pixels); // width * height values, top row first
    std::vector<COLORREF> Pixels() const;           // through GetPixel, top row first

    HDC dc = 0;
    HBITMAP bitmap = 0;
    HGDIOBJ oldBitmap = 0;
    int width = 0;
    int height = 0;
};

// Every pixel of the surface equals the table (width * height values, top row first); on failure the
// message names each differing pixel (the first few) and the count.
::testing::AssertionResult PixelsAre(const Surface& surface, const std::vector<COLORREF>& expected);
// The two surfaces have the same size and the same pixels.
::testing::AssertionResult SamePixels(const Surface& a, const Surface& b);

// BITMAP record of a bitmap through GetObjectA; bmWidth stays 0 when the call fails.
BITMAP BitmapInfo(HBITMAP bitmap);

} // namespace testsupport
