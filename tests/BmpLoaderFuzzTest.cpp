// Damaged picture files must never crash the saver or make it read past a file's end: every truncated or
// corrupted file loads as nothing, or as a bitmap of a sane size. Runs on both sides: the simulation and
// the Windows loader share the header check.
#include "TestSupport.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>

namespace {

using testsupport::MakeBmp;
using testsupport::TempFolder;
using testsupport::WriteBytes;

// Loads the bytes as a file. True when a bitmap came back (which must then have a size within limits).
bool Loads(const TempFolder& folder, const std::vector<uint8_t>& bytes) {
    const std::wstring path = folder.File(L"fuzz.bmp");
    WriteBytes(path, bytes);
    HBITMAP hBitmap = plat::LoadBitmapFile(path);
    if (!hBitmap)
        return false;
    BITMAP info = {};
    EXPECT_NE(plat::GetObjectA(hBitmap, sizeof(info), &info), 0);
    EXPECT_GT(info.bmWidth, 0);
    EXPECT_GT(info.bmHeight, 0);
    EXPECT_LE(static_cast<int64_t>(info.bmWidth) * info.bmHeight, int64_t{1} << 26);
    plat::DeleteObject(hBitmap);
    return true;
}

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Black, white and (where the depth has room) the key green.
std::vector<COLORREF> Pattern(int width, int height, int bits) {
    const int colours = bits == 1 ? 2 : 3;
    std::vector<COLORREF> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.push_back(i % colours == 0   ? RGB(0, 0, 0)
                         : i % colours == 1 ? RGB(255, 255, 255)
                                            : RGB(0, 255, 0));
    return pixels;
}

TEST(BmpLoaderFuzz, EveryTruncatedFileLoadsAsNothing) {
    TempFolder folder;
    for (int bits : {1, 4, 8, 24, 32}) {
        SCOPED_TRACE(bits);
        const std::vector<uint8_t> file = MakeBmp(7, 5, Pattern(7, 5, bits), bits);
        ASSERT_TRUE(Loads(folder, file));
        for (size_t length = 0; length < file.size(); ++length)
            ASSERT_FALSE(Loads(folder, std::vector<uint8_t>(file.begin(), file.begin() + length))) << length;
    }
}

TEST(BmpLoaderFuzz, HeaderFieldsOutOfRangeAreRefused) {
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        bool indexedOnly = false; // a palette field means nothing to a 24-bit file
    };
    // Offsets: file header 0..13 (bfOffBits at 10), info header from 14: size 14, width 18, height 22,
    // planes 26, bit count 28, compression 30, image size 34, colours used 46.
    const std::vector<Case> cases = {
        {"magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }},
        {"info header size 0", [](std::vector<uint8_t>& b) { Put32(b, 14, 0); }},
        {"info header size past the file", [](std::vector<uint8_t>& b) { Put32(b, 14, 0x7FFFFFF0); }},
        {"width 0", [](std::vector<uint8_t>& b) { Put32(b, 18, 0); }},
        {"negative width", [](std::vector<uint8_t>& b) { Put32(b, 18, static_cast<uint32_t>(-7)); }},
        {"height 0", [](std::vector<uint8_t>& b) { Put32(b, 22, 0); }},
        {"huge width", [](std::vector<uint8_t>& b) { Put32(b, 18, 0x7FFFFFFF); }},
        {"huge height", [](std::vector<uint8_t>& b) { Put32(b, 22, 0x7FFFFFFF); }},
        {"most negative height", [](std::vector<uint8_t>& b) { Put32(b, 22, 0x80000000u); }},
        {"stride times height overflows",
         [](std::vector<uint8_t>& b) {
             Put32(b, 18, 0x10000);
             Put32(b, 22, 0x10000);
         }},
        {"planes 2", [](std::vector<uint8_t>& b) { Put16(b, 26, 2); }},
        {"bit count 7", [](std::vector<uint8_t>& b) { Put16(b, 28, 7); }},
        {"bit count 0", [](std::vector<uint8_t>& b) { Put16(b, 28, 0); }},
        {"run-length compression", [](std::vector<uint8_t>& b) { Put32(b, 30, 1); }},
        {"unknown compression", [](std::vector<uint8_t>& b) { Put32(b, 30, 0x1234); }},
        {"pixel offset past the end", [](std::vector<uint8_t>& b) { Put32(b, 10, 0xFFFFFFF0u); }},
        {"pixel offset inside the headers", [](std::vector<uint8_t>& b) { Put32(b, 10, 20); }},
        {"palette larger than the file", [](std::vector<uint8_t>& b) { Put32(b, 46, 0x40000000); }, true},
    };
    TempFolder folder;
    for (int bits : {8, 24}) {
        const std::vector<uint8_t> file = MakeBmp(7, 5, Pattern(7, 5, bits), bits);
        for (const Case& c : cases) {
            if (c.indexedOnly && bits > 8)
                continue;
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(bits) + " bits");
            std::vector<uint8_t> damaged = file;
            c.damage(damaged);
            EXPECT_FALSE(Loads(folder, damaged));
        }
    }
}

// Random damage: whatever survives the header check must load without reading beyond the file (the
// sanitizers watch the native run).
TEST(BmpLoaderFuzz, RandomlyDamagedFilesLoadSafely) {
    TempFolder folder;
    std::mt19937 random(20261216);
    for (int bits : {1, 4, 8, 24, 32}) {
        const std::vector<uint8_t> file = MakeBmp(9, 6, Pattern(9, 6, bits), bits);
        for (int round = 0; round < 60; ++round) {
            std::vector<uint8_t> damaged = file;
            const int flips = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < flips; ++i) {
                // Mostly the headers, where damage matters.
                const size_t limit =
                    random() % 4 == 0 ? damaged.size() : std::min<size_t>(damaged.size(), 64);
                damaged[random() % limit] = static_cast<uint8_t>(random());
            }
            if (random() % 5 == 0)
                damaged.resize(random() % damaged.size());
            SCOPED_TRACE(std::to_string(bits) + " bits, round " + std::to_string(round));
            Loads(folder, damaged);
        }
    }
}

} // namespace
