/*
 * Loads the picture sheet of every figure for one scale and picks the scale that suits a monitor's
 * DPI. The scale chooses the folder, the table gives each file's grid of cells, and a sheet that
 * fails to load at another scale than the base is replaced by the base set's.
 */
#include "scene/SpriteSheetSet.h"

#include "scene/AssetFolder.h"

#include <cmath>
#include <string>

namespace {

const COLORREF kTransparentGreen = 65280;
const UINT kBaseDpi = 96;
const int kScales[] = {100, 150, 200};

struct SheetFile {
    const wchar_t* name;
    int32_t columns;
    int32_t rows;
};

// One row per figure, in the order of SpriteSheetSet::Figure.
// clang-format off
const SheetFile kSheetFiles[SpriteSheetSet::kFigures] = {
    {L"logo.bmp",      1, 1},
    {L"walkright.bmp", 4, 1},
    {L"walkleft.bmp",  4, 1},
    {L"popbottom.bmp", 5, 1},
    {L"popleft.bmp",   1, 5},
    {L"poptop.bmp",    5, 1},
    {L"popright.bmp",  1, 5},
    {L"clover.bmp",    1, 1},
};
// clang-format on

std::wstring SetFolder(int scale) {
    return scale == SpriteSheetSet::kBaseScale ? AssetFolder()
                                               : AssetFolder() + std::to_wstring(scale) + L"\\";
}

} // namespace

int SpriteSheetSet::NearestScale(UINT dpi) {
    // A DPI of 0 counts as 96, which gives 100 percent.
    const double wanted = 100.0 * (dpi > 0 ? dpi : kBaseDpi) / kBaseDpi;
    int nearest = kBaseScale;
    double nearestRatio = 0;
    for (int scale : kScales) {
        // By ratio, so that 125% goes to 150 (1.2 times) rather than 100 (1.25 times too small).
        const double ratio = scale > wanted ? scale / wanted : wanted / scale;
        // Ratios are never below 1, so 0 can mark that no scale has been tried yet.
        if (nearestRatio == 0 || ratio < nearestRatio) {
            nearest = scale;
            nearestRatio = ratio;
        }
    }
    return nearest;
}

SpriteSheetSet::SpriteSheetSet(int scale, const std::function<const SpriteSheetSet&()>& baseSet) {
    const std::wstring folder = SetFolder(scale);
    for (int figure = 0; figure < kFigures; ++figure) {
        const SheetFile& file = kSheetFiles[figure];
        Entry& entry = m_sheets[figure];
        const bool loaded =
            LoadSpriteSheet(entry.sheet, folder + file.name, file.columns, file.rows, kTransparentGreen);
        entry.scale = scale;
        // Copying the whole entry also puts the base set's scale over the one stored above, so the
        // entry tells the scale of the picture it holds. baseSet is called only when a sheet
        // fails, so a complete set never needs the base one.
        if (!loaded && scale != kBaseScale)
            entry = baseSet().m_sheets[figure];
    }
}

bool SpriteSheetSet::LoadSpriteSheet(std::shared_ptr<cSpriteBitmaps>& sheet, const std::wstring& file,
                                     int32_t columns, int32_t rows, COLORREF transColor) {
    sheet = std::make_shared<cSpriteBitmaps>();
    return sheet->CreateFromFile(file, columns, rows, L"", transColor);
}
