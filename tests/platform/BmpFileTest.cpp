// The BMP format code that both sides share: what the header check reads from a file and what it refuses,
// and the 24-bit files the encoder writes. Loading through the platform is tested in BmpLoadTest.
#include "platform/BmpFile.h"
#include "TestSupport.h"

using testsupport::DataFile;
using testsupport::Get32;
using testsupport::MakeBmp;
using testsupport::Put16;
using testsupport::Put32;
using testsupport::ReadBytes;

namespace {

// A COLORREF keeps red in its lowest byte, so 0x0000FF in the colour picture is pure red and
// 0x123456 has red 0x56, green 0x34 and blue 0x12.
const COLORREF W = 0xFFFFFF;
const COLORREF B = 0x000000;

// 3 x 2: an odd width, so that every depth has padding at the end of its rows.
const std::vector<COLORREF> kColourPicture = {0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0xFFFFFF, 0x808080};
// A 1-bit file can index just two colours, so it needs a picture of its own. The rows are B W W
// and W B B, so a picture mirrored either way no longer matches.
const std::vector<COLORREF> kBlackAndWhitePicture = {B, W, W, W, B, B};

// EXPECT records an empty file as a failure but does not leave the function, and ASSERT cannot be
// used where a value is returned. The empty vector therefore reaches the caller, and one that
// patches bytes by offset has to check for it first.
std::vector<uint8_t> Fixture(const wchar_t* name) {
    const std::vector<uint8_t> bytes = ReadBytes(DataFile(std::wstring(L"bmp/") + name + L".bmp"));
    EXPECT_FALSE(bytes.empty()) << "missing fixture";
    return bytes;
}

} // namespace

TEST(BmpFileLayout, ReadsTheFieldsOfAValidFile) {
    struct Case {
        int bits;
        bool topDown;
        size_t expectedStride;
        int expectedPaletteEntries;
        bool expectedMonochrome;
    };
    // A stride is the row's bits rounded up to 4 bytes: 3 pixels at 24 bits take 9 bytes, stored
    // as 12, while at 1, 4 and 8 bits they fit in 4. The 6 palette entries match the six different
    // colours of the picture.
    const Case cases[] = {
        {1, false, 4, 2, true},   {4, true, 4, 6, false},    {8, false, 4, 6, false},
        {24, true, 12, 0, false}, {32, false, 12, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits");
        const std::vector<uint8_t> file =
            MakeBmp(3, 2, c.bits == 1 ? kBlackAndWhitePicture : kColourPicture, c.bits, c.topDown);
        BmpFile::Layout layout;
        ASSERT_TRUE(BmpFile::ReadLayout(file, layout));
        EXPECT_EQ(layout.headerSize, 40u);
        EXPECT_EQ(layout.width, 3);
        // A top-down file stores its height as a negative number. The layout reports the height
        // without the sign and the direction separately in topDown.
        EXPECT_EQ(layout.height, 2);
        EXPECT_EQ(layout.topDown, c.topDown);
        EXPECT_EQ(layout.bitsPerPixel, c.bits);
        EXPECT_EQ(layout.compression, BmpFile::Compression::None);
        EXPECT_EQ(layout.stride, c.expectedStride);
        EXPECT_EQ(layout.paletteEntries, c.expectedPaletteEntries);
        EXPECT_EQ(layout.paletteEntrySize, 4u);
        // The file header (14 bytes) and the info header (40) make 54, and the palette follows at
        // 4 bytes an entry: with 6 entries the pixels start at 78, with none at 54.
        EXPECT_EQ(layout.pixelOffset, 54u + 4 * c.expectedPaletteEntries);
        EXPECT_EQ(layout.pixelBytes, c.expectedStride * 2);
        EXPECT_EQ(layout.monochrome, c.expectedMonochrome);
    }
}

TEST(BmpFileLayout, ReadsEveryKindOfHeaderMasksAndStreams) {
    using C = BmpFile::Compression;
    // The fixtures are 13 x 7. Uncompressed strides follow from the 13 pixels: 4 bits need 52
    // bits, rounded up to 8 bytes, and 16 bits need 26 bytes, rounded up to 28. Pixel bytes are
    // then seven strides, for example 28 * 7 = 196.
    struct Case {
        const wchar_t* fixture;
        size_t headerSize;
        C compression;
        // Core headers (12 bytes) go with 3-byte palette entries, later ones with 4. The size is
        // reported by header kind even where the file has no palette.
        size_t paletteEntrySize;
        int paletteEntries;
        // Run-length rows have no fixed length, so their stride is 0 and pixelBytes is the length
        // of the stream instead.
        size_t stride;
        size_t pixelBytes;
        uint32_t masks[3];
        bool monochrome;
    };
    // clang-format off
    const Case cases[] = {
        {L"bw-bmp2-1",        12,  C::None,      3, 2,   4,  28,  {},                         true},
        {L"sixteen-bmp2-4",   12,  C::None,      3, 16,  8,  56,  {},                         false},
        {L"direct-bmp2-24",   12,  C::None,      3, 0,   40, 280, {0xFF0000, 0xFF00, 0xFF},   false},
        {L"many-bmp5-8",      124, C::None,      4, 256, 16, 112, {},                         false},
        {L"many-bmp3-rle8",   40,  C::Rle8,      4, 256, 0,  100, {},                         false},
        {L"direct-bmp3-555",  40,  C::None,      4, 0,   28, 196, {0x7C00, 0x03E0, 0x001F},   false},
        {L"direct-bmp5-565",  124, C::Bitfields, 4, 0,   28, 196, {0xF800, 0x07E0, 0x001F},   false},
        {L"direct-bmp5-1555", 124, C::Bitfields, 4, 0,   28, 196, {0x7C00, 0x03E0, 0x001F},   false},
        {L"direct-bmp3-32",   40,  C::None,      4, 0,   52, 364, {0xFF0000, 0xFF00, 0xFF},   false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fixture);
        BmpFile::Layout layout;
        ASSERT_TRUE(BmpFile::ReadLayout(Fixture(c.fixture), layout));
        EXPECT_EQ(layout.width, 13);
        EXPECT_EQ(layout.height, 7);
        EXPECT_EQ(layout.headerSize, c.headerSize);
        EXPECT_EQ(layout.compression, c.compression);
        EXPECT_EQ(layout.paletteEntrySize, c.paletteEntrySize);
        EXPECT_EQ(layout.paletteEntries, c.paletteEntries);
        EXPECT_EQ(layout.stride, c.stride);
        EXPECT_EQ(layout.pixelBytes, c.pixelBytes);
        // Masks have a meaning from 16 bits up. For indexed files the empty masks in the table are
        // placeholders and are not compared.
        if (layout.bitsPerPixel >= 16) {
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(layout.masks[i], c.masks[i]) << "mask " << i;
        }
        EXPECT_EQ(layout.monochrome, c.monochrome);
    }
}

TEST(BmpFileLayout, RefusesFilesWhoseFieldsDoNotFit) {
    const std::vector<uint8_t> valid =
        MakeBmp(3, 2, kColourPicture, 8); // 6 palette entries, 54 + 24 + 8 bytes
    // Each patch overwrites four bytes, so its value must also carry the neighbours of a shorter
    // field. At offset 26 the low half is the planes and the high half the bit count: 2u | 8u <<
    // 16 changes the planes and keeps 8 bits.
    struct Patch {
        const char* name;
        size_t offset;
        uint32_t value;
        bool accepted;
    };
    // The pixels start at 78 and the file ends at 86. Seven palette entries would end at 54 + 28 =
    // 82, inside the pixels, and are refused. Two are accepted although the pixels use higher
    // indices, because indices are not part of this check. A pixel offset of 79 needs 87 bytes,
    // one too many.
    const Patch patches[] = {
        {"as made", 0, 'B' | 'M' << 8 | static_cast<uint32_t>(valid[2]) << 16, true},
        {"magic", 0, 'M' | 'B' << 8, false},
        {"header size 12: a height of 0 in the core header's fields", 14, 12, false},
        {"header size 64", 14, 64, false},
        {"V5 header past the end", 14, 124, false},
        {"width 0", 18, 0, false},
        {"negative width", 18, static_cast<uint32_t>(-1), false},
        {"width 32768", 18, 32768, false},
        {"height 0", 22, 0, false},
        {"height -32768", 22, static_cast<uint32_t>(-32768), false},
        {"most negative height", 22, 0x80000000, false},
        {"planes 2", 26, 2u | 8u << 16, false},
        {"2 bits", 26, 1u | 2u << 16, false},
        {"16 bits: rows past the end", 26, 1u | 16u << 16, false},
        {"bit fields at 8 bits", 30, 3, false},
        {"RLE4 at 8 bits", 30, 2, false},
        {"palette of 256 entries", 46, 256, false},
        {"palette of 7 entries", 46, 7, false},
        {"palette of 2 entries", 46, 2, true},
        {"pixels right after the palette by offset 0", 10, 0, true},
        {"pixels inside the palette", 10, 60, false},
        {"last row cut", 10, 54 + 24 + 1, false},
        {"offset far past the end", 10, 0xFFFFFFF0, false},
        {"image size ignored without compression", 34, 0xFFFFFFFF, true},
    };
    for (const Patch& patch : patches) {
        SCOPED_TRACE(patch.name);
        std::vector<uint8_t> bytes = valid;
        Put32(bytes, patch.offset, patch.value);
        BmpFile::Layout layout;
        EXPECT_EQ(BmpFile::ReadLayout(bytes, layout), patch.accepted);
    }
    // Any side an X server takes: a file 32767 pixels wide whose rows are all there is read.
    std::vector<uint8_t> wide = valid;
    Put32(wide, 18, 32767);
    // At 8 bits a row of 32767 pixels is padded to 32768 bytes, so two rows after the 78 bytes of
    // headers and palette need this length; without it the width would be refused for missing
    // rows.
    wide.resize(54 + 24 + size_t{32768} * 2);
    BmpFile::Layout layout;
    EXPECT_TRUE(BmpFile::ReadLayout(wide, layout));
    EXPECT_EQ(layout.width, 32767);
    // A run-length stream of two bytes (the end of the picture) can claim any size: beyond 64 M pixels its
    // header is refused, however few bytes would be read.
    const std::vector<uint8_t> endOfPicture = {0, 1};
    // 8192 x 8192 is exactly 2^26 pixels and still accepted; one more column goes over the limit.
    for (const auto& size : {std::pair<int, int>{8192, 8192}, {8193, 8192}, {32767, 32767}}) {
        std::vector<uint8_t> rle = testsupport::MakeRleBmp(1, 1, 8, {RGB(1, 2, 3)}, endOfPicture);
        Put32(rle, 18, static_cast<uint32_t>(size.first));
        Put32(rle, 22, static_cast<uint32_t>(size.second));
        EXPECT_EQ(BmpFile::ReadLayout(rle, layout), int64_t{size.first} * size.second <= int64_t{1} << 26)
            << size.first << " x " << size.second;
    }
    // The last row ends with a padding byte, so even the 85-byte prefix, which has every pixel but
    // lacks that byte, must be refused.
    for (size_t length = 0; length < valid.size(); ++length)
        EXPECT_FALSE(BmpFile::ReadLayout(std::vector<uint8_t>(valid.begin(), valid.begin() + length), layout))
            << length << " bytes";
}

TEST(BmpFileLayout, ChecksTheFieldsOfTheOtherHeadersMasksAndStreams) {
    // A core header has no palette count, so 4 bits mean 16 entries of 3 bytes, from 26 to 74;
    // pixels at 14 + 12 + 45 = 71 cut the last one. Shortening a V5 header to 52 bytes still works
    // because it ends at 66, just after the third mask.
    struct Patch {
        const char* name;
        const wchar_t* fixture;
        size_t offset;
        // Core header fields are two bytes wide: a four-byte write to the planes at 22 would also
        // overwrite the bit count at 24.
        int size; // 2 or 4 bytes
        uint32_t value;
        bool accepted;
    };
    // Core header fields: width 18, height 20, planes 22, bits 24. Masks of the V5 files at 54, 58, 62.
    const Patch patches[] = {
        {"core header at 16 bits", L"sixteen-bmp2-4", 24, 2, 16, false},
        {"core header at 32 bits", L"sixteen-bmp2-4", 24, 2, 32, false},
        {"core header, planes 0", L"sixteen-bmp2-4", 22, 2, 0, false},
        {"core header, height 0", L"sixteen-bmp2-4", 20, 2, 0, false},
        {"core header, palette cut by the pixels", L"sixteen-bmp2-4", 10, 4, 14 + 12 + 45, false},
        {"V4 header", L"direct-bmp5-565", 14, 4, 108, true},
        {"56-byte header with masks", L"direct-bmp5-565", 14, 4, 56, true},
        {"52-byte header with masks", L"direct-bmp5-565", 14, 4, 52, true},
        {"mask with a gap", L"direct-bmp5-565", 54, 4, 0xF00F, false},
        {"mask of no bits", L"direct-bmp5-565", 58, 4, 0, false},
        {"mask beyond 16 bits", L"direct-bmp5-565", 62, 4, 0x1F0000, false},
        {"masks of 32 bits in any order", L"direct-bmp5-32", 54, 4, 0x0000FF, true},
        {"bit fields at 24 bits", L"direct-ref24", 30, 4, 3, false},
        // A 40-byte header is followed by its masks: here they would lie over the pixels.
        {"masks inside the pixels", L"direct-bmp3-555", 30, 4, 3, false},
        {"run-length file stored top-down", L"many-bmp3-rle8", 22, 4, static_cast<uint32_t>(-7), false},
        {"run-length stream of unknown size", L"many-bmp3-rle8", 34, 4, 0, false},
        {"run-length stream past the end", L"many-bmp3-rle8", 34, 4, 101, false},
        {"run-length stream shorter: a code cut in half", L"many-bmp3-rle8", 34, 4, 99, false},
        {"run-length stream ends before its end code", L"many-bmp3-rle8", 34, 4, 98, false},
        {"RLE8 at 4 bits", L"sixteen-bmp3-4", 30, 4, 1, false},
    };
    for (const Patch& patch : patches) {
        SCOPED_TRACE(patch.name);
        std::vector<uint8_t> bytes = Fixture(patch.fixture);
        // The patch is written at a fixed offset, which an empty vector does not have, so a
        // missing fixture must end the test here.
        ASSERT_FALSE(bytes.empty());
        if (patch.size == 2)
            Put16(bytes, patch.offset, patch.value);
        else
            Put32(bytes, patch.offset, patch.value);
        BmpFile::Layout layout;
        EXPECT_EQ(BmpFile::ReadLayout(bytes, layout), patch.accepted);
    }
}

TEST(BmpFileEncode, WritesRowsBottomUpInBlueGreenRedWithPadding) {
    // The first colour, 0x030201, has blue 3, green 2 and red 1 and so is stored as 03 02 01,
    // after the bottom row.
    const std::vector<uint8_t> file = BmpFile::EncodeBmp24(2, 2, {0x030201, 0x060504, 0x090807, 0x0C0B0A});
    const std::vector<uint8_t> expectedPixels = {
        0x09, 0x08, 0x07, 0x0C, 0x0B, 0x0A, 0, 0, // bottom row first, padded to 8 bytes
        0x03, 0x02, 0x01, 0x06, 0x05, 0x04, 0, 0,
    };
    // This has to stop the test on a mismatch, since the next line forms an iterator 54 bytes into
    // the file.
    ASSERT_EQ(file.size(), 54u + 16);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 54, file.end()), expectedPixels);
    EXPECT_EQ(Get32(file, 34), 16u) << "image size";

    EXPECT_TRUE(BmpFile::EncodeBmp24(2, 2, {1, 2, 3}).empty()) << "too few pixels";
    // No pixels is the right number for 0 x 2, so the zero side itself must cause the refusal.
    EXPECT_TRUE(BmpFile::EncodeBmp24(0, 2, {}).empty());
    // -1 times -1 is 1, which agrees with the single pixel given: comparing the product with the
    // pixel count would not catch negative sides.
    EXPECT_TRUE(BmpFile::EncodeBmp24(-1, -1, {1}).empty());
}
