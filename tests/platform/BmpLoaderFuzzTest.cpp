// Damaged picture files must never crash the saver or make it read past a file's end: every truncated or
// corrupted file loads as nothing, or as a whole bitmap of a sane size. Runs on both sides (the simulation
// and the Windows loader share the header and run-length check); the native run is watched by the
// sanitizers.
#include "TestSupport.h"
#include "platform/BmpFile.h"
#include "platform/Drawing.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <random>

using testsupport::DataFile;
using testsupport::MakeBmp;
using testsupport::MakeRleBmp;
using testsupport::PlatformTest;
using testsupport::Put16;
using testsupport::Put32;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace {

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

// A run-length file of 7 x 5 (rows padded to 8 pixels) that uses every kind of code: runs, literals (odd
// and even), a move, line ends, a run over a row's padding and the end code.
std::vector<uint8_t> RleFile(int bits) {
    const std::vector<COLORREF> palette = {RGB(1, 2, 3), RGB(255, 255, 255), RGB(0, 255, 0), RGB(9, 9, 9)};
    // clang-format off
    const std::vector<uint8_t> rle8 = {
        3, 1,   0, 3, 1, 2, 3, 0,   0, 0,       // run, odd literal padded, line end
        0, 2, 2, 1,   1, 3,   0, 0,             // move right and up, run, line end
        0, 4, 1, 2, 3, 0,   4, 2,   0, 0,       // even literal, run into the padding, line end
        7, 1,   0, 1,                           // run, end of picture
    };
    const std::vector<uint8_t> rle4 = {
        3, 0x12,   0, 3, 0x12, 0x30,   0, 0,
        0, 2, 2, 1,   1, 0x30,   0, 0,
        0, 4, 0x12, 0x30,   4, 0x21,   0, 0,
        7, 0x12,   0, 1,
    };
    // clang-format on
    return MakeRleBmp(7, 5, bits, palette, bits == 8 ? rle8 : rle4);
}

class BmpLoaderFuzz : public PlatformTest {
protected:
    // Loads the bytes as a file. True when a bitmap came back, which must then be whole and of a size
    // within limits. Under wine the system builds it, so there it must also hold exactly the picture that
    // our own decoder reads from the file: every file that loads there checks the simulation's reading too.
    // (Natively the loader is that decoder; DamagedPixelsChangeOnlyTheirOwnPixels checks it against the
    // bytes instead.)
    bool Loads(const std::vector<uint8_t>& bytes) {
        const std::wstring path = folder.File(L"fuzz.bmp");
        WriteBytes(path, bytes);
        const HBITMAP hBitmap = plat::LoadBitmapFile(path);
        if (!hBitmap)
            return false;
        testsupport::Surface surface(hBitmap);
        EXPECT_LE(int64_t{surface.width} * surface.height, int64_t{1} << 26);
#ifdef _WIN32
        ExpectOurDecoderReads(bytes, surface, hBitmap);
#endif
        return true;
    }

    // The loaded bitmap holds what our decoder reads from the same bytes.
    void ExpectOurDecoderReads(const std::vector<uint8_t>& bytes, const testsupport::Surface& surface,
                               HBITMAP hBitmap) {
        BmpFile::Image image;
        EXPECT_TRUE(BmpFile::Decode(bytes, image));
        EXPECT_EQ(testsupport::BitmapInfo(hBitmap).bmBitsPixel, image.monochrome ? 1 : 32);
        if (surface.width == image.width && surface.height == image.height)
            EXPECT_TRUE(testsupport::PixelsAre(surface, {image.pixels.begin(), image.pixels.end()}));
        else
            ADD_FAILURE() << "loaded " << surface.width << "x" << surface.height << ", decoded "
                          << image.width << "x" << image.height;
    }

    // The files that every damage is done to: each depth, each header kind, both run-length codings.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> Files() {
        std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
        for (int bits : {1, 4, 8, 24, 32})
            files.emplace_back(std::to_string(bits) + " bits", MakeBmp(7, 5, Pattern(7, 5, bits), bits));
        files.emplace_back("RLE8", RleFile(8));
        files.emplace_back("RLE4", RleFile(4));
        for (const wchar_t* name :
             {L"sixteen-bmp2-4", L"sixteen-bmp5-4", L"direct-bmp5-565", L"direct-bmp3-555"})
            files.emplace_back(std::string(name, name + std::wcslen(name)),
                               ReadBytes(DataFile(std::wstring(L"bmp/") + name + L".bmp")));
        return files;
    }

    TempFolder folder;
};

} // namespace

TEST_F(BmpLoaderFuzz, EveryTruncatedFileLoadsAsNothing) {
    for (const auto& [name, file] : Files()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Loads(file));
        for (size_t length = 0; length < file.size(); ++length)
            ASSERT_FALSE(Loads(std::vector<uint8_t>(file.begin(), file.begin() + length))) << length;
    }
}

// A stream cut short with its size in the header cut to match: the file is whole, its stream is not.
TEST_F(BmpLoaderFuzz, EveryTruncatedRunLengthStreamIsRefused) {
    for (int bits : {8, 4}) {
        const std::vector<uint8_t> file = RleFile(bits);
        const size_t start = testsupport::Get32(file, 10);
        for (size_t length = 0; start + length < file.size(); ++length) {
            SCOPED_TRACE(testing::Message() << "RLE" << bits << ", " << length << " bytes of stream");
            std::vector<uint8_t> cut(file.begin(),
                                     file.begin() + static_cast<std::ptrdiff_t>(start + length));
            Put32(cut, 34, static_cast<uint32_t>(length));
            EXPECT_FALSE(Loads(cut));
        }
    }
}

TEST_F(BmpLoaderFuzz, HeaderFieldsOutOfRangeAreRefused) {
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
        {"info header size 64", [](std::vector<uint8_t>& b) { Put32(b, 14, 64); }},
        {"info header size past the file", [](std::vector<uint8_t>& b) { Put32(b, 14, 0x7FFFFFF0); }},
        {"info header size far past the file", [](std::vector<uint8_t>& b) { Put32(b, 14, 0xFFFFFFF0); }},
        {"width 0", [](std::vector<uint8_t>& b) { Put32(b, 18, 0); }},
        {"negative width", [](std::vector<uint8_t>& b) { Put32(b, 18, static_cast<uint32_t>(-7)); }},
        {"height 0", [](std::vector<uint8_t>& b) { Put32(b, 22, 0); }},
        {"huge width", [](std::vector<uint8_t>& b) { Put32(b, 18, 0x7FFFFFFF); }},
        {"huge height", [](std::vector<uint8_t>& b) { Put32(b, 22, 0x7FFFFFFF); }},
        {"most negative height", [](std::vector<uint8_t>& b) { Put32(b, 22, 0x80000000u); }},
        {"width x height overflows", [](std::vector<uint8_t>& b) { Put32(b, 18, 0x10000); }},
        {"stride times height overflows",
         [](std::vector<uint8_t>& b) {
             Put32(b, 18, 0x10000);
             Put32(b, 22, 0x10000);
         }},
        {"both sides the largest positive number",
         [](std::vector<uint8_t>& b) {
             Put32(b, 18, 0x7FFFFFFF);
             Put32(b, 22, 0x7FFFFFFF);
         }},
        {"planes 2", [](std::vector<uint8_t>& b) { Put16(b, 26, 2); }},
        {"planes 0", [](std::vector<uint8_t>& b) { Put16(b, 26, 0); }},
        {"bit count 7", [](std::vector<uint8_t>& b) { Put16(b, 28, 7); }},
        {"bit count 2", [](std::vector<uint8_t>& b) { Put16(b, 28, 2); }},
        {"bit count 0", [](std::vector<uint8_t>& b) { Put16(b, 28, 0); }},
        {"bit count 64", [](std::vector<uint8_t>& b) { Put16(b, 28, 64); }},
        {"RLE4 at another depth", [](std::vector<uint8_t>& b) { Put32(b, 30, 2); }},
        {"unknown compression", [](std::vector<uint8_t>& b) { Put32(b, 30, 0x1234); }},
        {"unknown compression 0xFFFF", [](std::vector<uint8_t>& b) { Put32(b, 30, 0xFFFF); }},
        {"pixel offset past the end", [](std::vector<uint8_t>& b) { Put32(b, 10, 0xFFFFFFF0u); }},
        {"pixel offset a little past the end", [](std::vector<uint8_t>& b) { Put32(b, 10, 0x1000); }},
        {"pixel offset inside the headers", [](std::vector<uint8_t>& b) { Put32(b, 10, 20); }},
        {"palette larger than the file", [](std::vector<uint8_t>& b) { Put32(b, 46, 0x40000000); }, true},
        {"palette of every 32-bit count", [](std::vector<uint8_t>& b) { Put32(b, 46, 0xFFFFFFFF); }, true},
    };
    for (int bits : {8, 24}) {
        const std::vector<uint8_t> file = MakeBmp(7, 5, Pattern(7, 5, bits), bits);
        for (const Case& c : cases) {
            if (c.indexedOnly && bits > 8)
                continue;
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(bits) + " bits");
            std::vector<uint8_t> damaged = file;
            c.damage(damaged);
            EXPECT_FALSE(Loads(damaged));
        }
    }
}

// Fields that the system does not read, or reads as something else that is still a good file.
TEST_F(BmpLoaderFuzz, FieldsThatDoNotMatterOrChangeTheReadingLoadSafely) {
    const std::vector<uint8_t> file = MakeBmp(3, 2, Pattern(3, 2, 8), 8);
    struct Patch {
        const char* name;
        size_t offset;
        uint32_t value;
    };
    const Patch patches[] = {
        {"image size lies", 34, 0xFFFFFFFF},
        {"file size lies", 2, 0xFFFFFFFF},
        {"header size 12: the info header read as a core header", 14, 12},
        {"run-length compression over plain rows", 30, 1},
    };
    for (const Patch& patch : patches) {
        SCOPED_TRACE(patch.name);
        std::vector<uint8_t> damaged = file;
        Put32(damaged, patch.offset, patch.value);
        Loads(damaged);
    }
}

// Random damage: whatever survives the check must load without reading beyond the file.
TEST_F(BmpLoaderFuzz, RandomlyDamagedFilesLoadSafely) {
    std::mt19937 random(20261216);
    int loaded = 0;
    int rounds = 0;
    for (const auto& [name, file] : Files()) {
        for (int round = 0; round < 60; ++round, ++rounds) {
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
            SCOPED_TRACE(name + ", round " + std::to_string(round));
            loaded += Loads(damaged) ? 1 : 0;
        }
    }
    // Damage in the pixels or in fields nobody reads leaves a loadable file: the loop saw both outcomes.
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, rounds);
}

// Random codes after good headers: runs, literals and moves of any size in any order, mostly small enough
// for the 6 x 4 picture (rows of 8 with their padding), mostly closed by the end code.
TEST_F(BmpLoaderFuzz, RandomRunLengthStreamsLoadSafely) {
    std::mt19937 random(20250704);
    const std::vector<COLORREF> palette = {RGB(10, 20, 30), RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
    auto byte = [&random]() { return static_cast<uint8_t>(random()); };
    int loaded = 0;
    for (int round = 0; round < 400; ++round) {
        const int bits = round % 2 == 0 ? 8 : 4;
        std::vector<uint8_t> stream;
        const int codes = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < codes; ++i) {
            const uint8_t count = static_cast<uint8_t>(random() % 8 == 0 ? random() : 1 + random() % 3);
            const int kind = static_cast<int>(random() % 5);
            if (kind < 2) {
                stream.insert(stream.end(), {count, byte()});
            } else if (kind == 2) {
                stream.insert(stream.end(), {0, 0});
            } else if (kind == 3) {
                stream.insert(stream.end(),
                              {0, 2, static_cast<uint8_t>(random() % 4), static_cast<uint8_t>(random() % 2)});
            } else {
                const int length = std::min(255, 2 + count);
                const int bytes = (length * bits + 7) / 8;
                // Now and then without the padding that an odd size needs.
                const int padded = random() % 8 == 0 ? bytes : (bytes + 1) / 2 * 2;
                stream.insert(stream.end(), {0, static_cast<uint8_t>(length)});
                for (int b = 0; b < padded; ++b)
                    stream.push_back(byte());
            }
        }
        if (random() % 8 != 0)
            stream.insert(stream.end(), {0, 1});
        SCOPED_TRACE(testing::Message() << "round " << round);
        loaded += Loads(MakeRleBmp(6, 4, bits, palette, stream)) ? 1 : 0;
    }
    EXPECT_GT(loaded, 40);
    EXPECT_LT(loaded, 360);
}

// Random bytes written over the pixels of plain direct-colour files: the file still loads, as large as
// before, and each pixel shows exactly its own three bytes (blue, green, red), damaged or not.
TEST_F(BmpLoaderFuzz, DamagedPixelsChangeOnlyTheirOwnPixels) {
    const int width = 7, height = 5;
    std::mt19937 random(20261217);
    for (int bits : {24, 32}) {
        const std::vector<uint8_t> file = MakeBmp(width, height, Pattern(width, height, bits), bits);
        const size_t start = testsupport::Get32(file, 10);
        const size_t bytesPerPixel = static_cast<size_t>(bits / 8);
        const size_t stride = (width * bytesPerPixel + 3) / 4 * 4;
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE(testing::Message() << bits << " bits, round " << round);
            std::vector<uint8_t> damaged = file;
            for (int i = 1 + static_cast<int>(random() % 6); i > 0; --i)
                damaged[start + random() % (damaged.size() - start)] = static_cast<uint8_t>(random());
            std::vector<COLORREF> expected;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const size_t at =
                        start + static_cast<size_t>(height - 1 - y) * stride + x * bytesPerPixel;
                    expected.push_back(RGB(damaged[at + 2], damaged[at + 1], damaged[at]));
                }
            WriteBytes(folder.File(L"pixels.bmp"), damaged);
            testsupport::Surface loaded(plat::LoadBitmapFile(folder.File(L"pixels.bmp")));
            ASSERT_TRUE(loaded.Ok());
            EXPECT_EQ(loaded.width, width);
            EXPECT_EQ(loaded.height, height);
            EXPECT_TRUE(testsupport::PixelsAre(loaded, expected));
        }
    }
}
