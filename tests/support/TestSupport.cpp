/*
 * Builds BMP files in memory from colour tables, moves bytes to and from disk, and wraps memory
 * DCs so that tests can compare pixels. MakeBmp and MakeRleBmp lay out the same 54 header bytes
 * through Put16 and Put32. A Surface owns a DC with its bitmap; Fill writes and Pixels reads
 * through that DC, and PixelsAre and SamePixels compare what Pixels returns. Colour tables run row
 * by row from the top, so pixel (x, y) is entry y * width + x. A table of the wrong size is
 * reported as a test failure, not thrown.
 */
#include "TestSupport.h"

#ifndef _WIN32
#include "Sim.h"
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

#ifdef _WIN32
const wchar_t kSeparator = L'\\';
#else
const wchar_t kSeparator = L'/';
#endif

// Outside Windows a backslash is an ordinary file name character, so L"a\\b" has to become a/b
// before it names a file in a folder.
fs::path ToFsPath(const std::wstring& path) {
#ifdef _WIN32
    return fs::path(path);
#else
    std::wstring native = path;
    std::replace(native.begin(), native.end(), L'\\', L'/');
    return fs::path(native);
#endif
}

// A COLORREF keeps red in the low byte, so pure red prints as 0x0000ff. Six digits is a minimum
// width; a larger value prints in full.
std::string Hex(COLORREF c) {
    std::ostringstream s;
    s << "0x" << std::hex << std::setw(6) << std::setfill('0') << c;
    return s.str();
}

} // namespace

void PlatformTest::SetUp() {
#ifndef _WIN32
    // Starts the counts afresh, so that what TearDown finds comes from this test alone.
    sim::Reset();
#endif
}

void PlatformTest::TearDown() {
#ifndef _WIN32
    // A Surface held as a fixture member is destroyed only after TearDown and would be counted
    // here; one local to the test body is already gone.
    EXPECT_EQ(sim::LiveGdiObjects(), 0) << "bitmaps or memory DCs left behind";
    EXPECT_EQ(sim::BorrowedDCs(), 0) << "DCs taken with GetDC and not given back";
#endif
}

// Stores the low 16 bits and drops the rest: 0x1234 becomes the bytes 34 12. The vector is not
// grown.
void Put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, value >> 16);
}

uint32_t Get32(const std::vector<uint8_t>& bytes, size_t at) {
    // The bytes promote to int; the top one is cast first because 0x80 or more shifted by 24 would
    // not fit a signed int.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

std::wstring DataFile(const std::wstring& relativePath) {
    const std::string folder = QUILLOW_TEST_DATA_DIR;
    // Widens char by char, so the folder's path must be plain ASCII.
    return std::wstring(folder.begin(), folder.end()) + kSeparator + relativePath;
}

TempFolder::TempFolder() {
    // The time stamp tells runs apart, the counter tells folders of one run apart; it is atomic so
    // that threads never draw the same number.
    static std::atomic<unsigned> counter{0};
    std::error_code error;
    const fs::path base = fs::temp_directory_path(error);
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wostringstream name;
        name << L"quillow-test-" << std::hex << stamp << L"-" << counter++;
        const fs::path candidate = base / name.str();
        // True only when the folder was newly made. An existing name gives false and the next
        // counter value is tried, so a folder is never shared; after 100 attempts m_path stays
        // empty.
        if (fs::create_directory(candidate, error)) {
            m_path = candidate.wstring();
            return;
        }
    }
    ADD_FAILURE() << "cannot make a temporary folder under " << base.string();
}

TempFolder::~TempFolder() {
    // Nothing was created, so nothing may be removed.
    if (m_path.empty())
        return;
    std::error_code error;
    fs::remove_all(ToFsPath(m_path), error);
}

std::wstring TempFolder::File(const std::wstring& name) const {
    return m_path + kSeparator + name;
}

std::vector<uint8_t> MakeBmp(int width, int height, const std::vector<COLORREF>& pixels, int bitsPerPixel,
                             bool topDown, const std::vector<COLORREF>& palette) {
    // The signs are tested first, so that no negative size reaches the cast to size_t.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height) {
        ADD_FAILURE() << "MakeBmp: the pixel table does not match " << width << "x" << height;
        return {};
    }
    const bool indexed = bitsPerPixel <= 8;
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24 &&
        bitsPerPixel != 32) {
        ADD_FAILURE() << "MakeBmp: unsupported depth " << bitsPerPixel;
        return {};
    }
    std::vector<COLORREF> colors = palette;
    if (indexed && colors.empty()) {
        for (COLORREF c : pixels)
            if (std::find(colors.begin(), colors.end(), c) == colors.end())
                colors.push_back(c);
        // The swap needs both colours: a table starting with white collects it as index 0, and the
        // swap moves it to 1.
        if (bitsPerPixel == 1 && colors.size() == 2 && colors[0] == RGB(255, 255, 255) && colors[1] == 0)
            std::swap(colors[0], colors[1]);
        // Fills up a one-colour table to two entries. All white therefore keeps white at index 0,
        // with black at 1.
        if (bitsPerPixel == 1 && colors.size() == 1)
            colors.push_back(colors[0] == 0 ? RGB(255, 255, 255) : 0);
    }
    // The limit is 2, 16 or 256 entries and holds for a given palette too. Fewer entries are fine,
    // as the header records their count.
    if (indexed && colors.size() > (size_t{1} << bitsPerPixel)) {
        ADD_FAILURE() << "MakeBmp: " << colors.size() << " colours do not fit " << bitsPerPixel << " bits";
        return {};
    }

    const uint32_t headerSize = 14 + 40;
    const uint32_t paletteSize = indexed ? static_cast<uint32_t>(colors.size()) * 4 : 0;
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, so 16 bytes with one of padding.
    const uint32_t stride = ((static_cast<uint32_t>(width) * bitsPerPixel + 31) / 32) * 4;
    const uint32_t imageSize = stride * static_cast<uint32_t>(height);
    // The zeros matter: they stand for BI_RGB, the row padding and the fourth byte of palette
    // entries and 32-bit pixels, and indexed pixels are ORed into them.
    std::vector<uint8_t> out(headerSize + paletteSize + imageSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<uint32_t>(out.size()));
    Put32(out, 10, headerSize + paletteSize);
    Put32(out, 14, 40);
    Put32(out, 18, static_cast<uint32_t>(width));
    // The cast keeps the two's complement bits, so -2 is stored as 0xFFFFFFFE.
    Put32(out, 22, static_cast<uint32_t>(topDown ? -height : height));
    Put16(out, 26, 1);
    Put16(out, 28, static_cast<uint32_t>(bitsPerPixel));
    Put32(out, 34, imageSize);
    Put32(out, 46, indexed ? static_cast<uint32_t>(colors.size()) : 0); // biClrUsed
    // At 24 and 32 bits a given palette is skipped, since no room was reserved and its entries
    // would land in the pixels.
    for (size_t i = 0; indexed && i < colors.size(); ++i) {
        const size_t at = headerSize + i * 4;
        out[at] = GetBValue(colors[i]);
        out[at + 1] = GetGValue(colors[i]);
        out[at + 2] = GetRValue(colors[i]);
    }

    for (int y = 0; y < height; ++y) {
        // Bottom-up files store the last row first: with height 3, y = 0 goes to file row 2.
        const int fileRow = topDown ? y : height - 1 - y;
        uint8_t* row = out.data() + headerSize + paletteSize + static_cast<size_t>(fileRow) * stride;
        for (int x = 0; x < width; ++x) {
            const COLORREF c = pixels[static_cast<size_t>(y) * width + x];
            if (indexed) {
                // Finds the first match, so a colour listed twice in the palette is written with
                // its lower index.
                const auto found = std::find(colors.begin(), colors.end(), c);
                if (found == colors.end()) {
                    ADD_FAILURE() << "MakeBmp: colour " << Hex(c) << " is not in the palette";
                    return {};
                }
                const unsigned index = static_cast<unsigned>(found - colors.begin());
                // At 4 bits, x = 2 gives bit 8, the high half of byte 1 (shift 4), and x = 3 gives
                // bit 12, its low half (shift 0).
                const int bit = x * bitsPerPixel;
                // The leftmost pixel sits in the most significant bits of its byte.
                row[bit / 8] |= static_cast<uint8_t>(index << (8 - bitsPerPixel - bit % 8));
            } else {
                uint8_t* p = row + static_cast<size_t>(x) * (bitsPerPixel / 8);
                p[0] = GetBValue(c);
                p[1] = GetGValue(c);
                p[2] = GetRValue(c);
            }
        }
    }
    return out;
}

// Neither the stream nor the sizes are checked, so a test can also build a malformed file. The
// height is written as given, and any depth other than 8 is marked as RLE4.
std::vector<uint8_t> MakeRleBmp(int width, int height, int bitsPerPixel, const std::vector<COLORREF>& palette,
                                const std::vector<uint8_t>& stream) {
    const uint32_t pixelOffset = 14 + 40 + static_cast<uint32_t>(palette.size()) * 4;
    std::vector<uint8_t> out(pixelOffset, 0);
    out[0] = 'B';
    out[1] = 'M';
    // The stream is appended last, so the file size is summed here and not taken from out.size().
    Put32(out, 2, pixelOffset + static_cast<uint32_t>(stream.size()));
    Put32(out, 10, pixelOffset);
    Put32(out, 14, 40);
    Put32(out, 18, static_cast<uint32_t>(width));
    Put32(out, 22, static_cast<uint32_t>(height));
    Put16(out, 26, 1);
    Put16(out, 28, static_cast<uint32_t>(bitsPerPixel));
    Put32(out, 30, bitsPerPixel == 8 ? 1 : 2); // BI_RLE8, BI_RLE4
    Put32(out, 34, static_cast<uint32_t>(stream.size()));
    Put32(out, 46, static_cast<uint32_t>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) {
        out[54 + i * 4] = GetBValue(palette[i]);
        out[54 + i * 4 + 1] = GetGValue(palette[i]);
        out[54 + i * 4 + 2] = GetRValue(palette[i]);
    }
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(ToFsPath(path), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, and a failure there shows only in the stream state; testing
    // before the close could miss it. A failed open is caught by the same test.
    file.close();
    if (!file)
        ADD_FAILURE() << "cannot write " << ToFsPath(path).string();
}

std::vector<uint8_t> ReadBytes(const std::wstring& path) {
    std::ifstream file(ToFsPath(path), std::ios::binary);
    if (!file)
        return {};
    // The stream buffer iterators take raw bytes, without skipping white space as formatted input
    // would.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

Surface::Surface(int width, int height, Kind kind) : width(width), height(height) {
    if (kind == Mono) {
        dc = plat::CreateCompatibleDC(0);
        // A fresh memory DC holds a one-bit bitmap, so what it makes is monochrome.
        bitmap = dc ? plat::CreateCompatibleBitmap(dc, width, height) : 0;
    } else {
        const HWND desktop = plat::GetDesktopWindow();
        const HDC screen = plat::GetDC(desktop);
        dc = plat::CreateCompatibleDC(screen);
        // Made from the screen DC, because the new memory DC still holds a one-bit bitmap and
        // would give a monochrome one.
        bitmap = dc ? plat::CreateCompatibleBitmap(screen, width, height) : 0;
        plat::ReleaseDC(desktop, screen);
    }
    if (bitmap)
        oldBitmap = plat::SelectObject(dc, bitmap);
}

// The surface owns the bitmap from here on, even if no DC can be made, so the caller must not
// delete it. It must not be selected into another DC either. A null handle leaves all members zero
// and Ok() false.
Surface::Surface(HBITMAP adopted) : bitmap(adopted) {
    if (!adopted)
        return;
    const BITMAP info = BitmapInfo(adopted);
    width = info.bmWidth;
    height = info.bmHeight;
    const HWND desktop = plat::GetDesktopWindow();
    const HDC screen = plat::GetDC(desktop);
    dc = plat::CreateCompatibleDC(screen);
    plat::ReleaseDC(desktop, screen);
    if (dc)
        oldBitmap = plat::SelectObject(dc, bitmap);
}

Surface::~Surface() {
    // The order counts: a bitmap should not be deleted while it is selected into a DC, so the old
    // one goes back first.
    if (dc && oldBitmap)
        plat::SelectObject(dc, oldBitmap);
    if (bitmap)
        plat::DeleteObject(bitmap);
    if (dc)
        plat::DeleteDC(dc);
}

void Surface::Fill(COLORREF color) {
    Fill(std::vector<COLORREF>(static_cast<size_t>(width) * height, color));
}

void Surface::Fill(const std::vector<COLORREF>& pixels) {
    if (pixels.size() != static_cast<size_t>(width) * height) {
        ADD_FAILURE() << "Surface::Fill: the table does not match " << width << "x" << height;
        return;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            plat::SetPixel(dc, x, y, pixels[static_cast<size_t>(y) * width + x]);
}

std::vector<COLORREF> Surface::Pixels() const {
    std::vector<COLORREF> out;
    out.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.push_back(plat::GetPixel(dc, x, y));
    return out;
}

::testing::AssertionResult PixelsAre(const Surface& surface, const std::vector<COLORREF>& expected) {
    // Must come before the loop, which indexes both tables with the same i.
    if (expected.size() != static_cast<size_t>(surface.width) * surface.height)
        return ::testing::AssertionFailure()
               << "the expected table does not match " << surface.width << "x" << surface.height;
    const std::vector<COLORREF> actual = surface.Pixels();
    std::ostringstream message;
    int differences = 0;
    for (size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] == expected[i])
            continue;
        // All differences are counted, but only the first eight are listed. With width 3, i = 7 is
        // reported as (1, 2).
        if (++differences <= 8)
            message << "\n  (" << i % surface.width << ", " << i / surface.width << "): " << Hex(actual[i])
                    << ", expected " << Hex(expected[i]);
    }
    if (differences == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differences << " of " << actual.size() << " pixels differ" << message.str();
}

::testing::AssertionResult SamePixels(const Surface& a, const Surface& b) {
    // PixelsAre compares only the number of pixels, so 2x3 against 3x2 has to be caught here.
    if (a.width != b.width || a.height != b.height)
        return ::testing::AssertionFailure()
               << "sizes differ: " << a.width << "x" << a.height << " and " << b.width << "x" << b.height;
    return PixelsAre(a, b.Pixels());
}

BITMAP BitmapInfo(HBITMAP bitmap) {
    BITMAP info = {};
    plat::GetObjectA(bitmap, sizeof(info), &info);
    return info;
}

} // namespace testsupport
