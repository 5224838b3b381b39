/*
 * Installs a miniature saver in a temporary folder for the host's tests. The constructor draws
 * each sheet of the table with SheetPixels, writes it as a BMP under Assets and then calls Use,
 * which points the simulated executable folder there. A test that has moved that folder elsewhere
 * calls Use again.
 */
#include "HostTestSupport.h"

#include <cctype>

namespace hosttest {

namespace {

struct Sheet {
    const char* name;
    int columns;
    int rows;
    int cellWidth;
    int cellHeight;
};

// clang-format off
const Sheet kSheets[] = {
    {"logo.bmp",      1, 1, 8, 6},
    {"walkright.bmp", 4, 1, 4, 5},
    {"walkleft.bmp",  4, 1, 4, 5},
    {"popbottom.bmp", 5, 1, 5, 4},
    {"popleft.bmp",   1, 5, 4, 5},
    {"poptop.bmp",    5, 1, 5, 4},
    {"popright.bmp",  1, 5, 4, 5},
    {"clover.bmp",    1, 1, 4, 4},
};
// clang-format on

const COLORREF kKeyGreen = RGB(0, 255, 0);

// Each cell a colour of its own, with the key colour in a diagonal pattern, so that every cell has both
// opaque and transparent pixels.
std::vector<COLORREF> SheetPixels(const Sheet& sheet) {
    const int width = sheet.columns * sheet.cellWidth;
    const int height = sheet.rows * sheet.cellHeight;
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Cells count along a row first, then down: in a 4 by 1 sheet of 4 by 5 cells, the
            // pixel (5, 2) gives 2 / 5 * 4 + 5 / 4 = 1.
            const int cell = y / sheet.cellHeight * sheet.columns + x / sheet.cellWidth;
            // Cell 1 becomes RGB(40, 170, 90). Blue is 90 in every cell, so an opaque pixel cannot
            // equal the key colour.
            pixels.push_back((x + y) % 3 == 0 ? kKeyGreen : RGB(40 * cell, 200 - 30 * cell, 90));
        }
    return pixels;
}

bool IsBackgroundName(const std::string& name) {
    const std::string wanted = "background.bmp";
    if (name.size() != wanted.size())
        return false;
    // The cast matters because tolower is undefined for a negative char, which a non-ASCII file
    // name can hold.
    for (size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) != wanted[i])
            return false;
    return true;
}

} // namespace

SaverFolder::SaverFolder() {
    std::filesystem::create_directories(Assets());
    for (const Sheet& sheet : kSheets) {
        const std::vector<COLORREF> pixels = SheetPixels(sheet);
        const std::filesystem::path file = Assets() / sheet.name;
        testsupport::WriteBytes(
            file.wstring(),
            testsupport::MakeBmp(sheet.columns * sheet.cellWidth, sheet.rows * sheet.cellHeight, pixels, 24));
    }
    Use();
}

void SaverFolder::Use() const {
    sim::SetExecutableFolder(m_folder.Path());
}

std::filesystem::path SaverFolder::Assets() const {
    return std::filesystem::path(m_folder.Path()) / "zelvosoftware" / "quillow";
}

// Returns the names as they are spelled on disk, so a test can see which letter case was used and
// whether there are several.
std::vector<std::string> SaverFolder::BackgroundFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Assets()))
        if (IsBackgroundName(entry.path().filename().string()))
            names.push_back(entry.path().filename().string());
    return names;
}

} // namespace hosttest
