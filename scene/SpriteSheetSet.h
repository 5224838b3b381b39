// The eight sprite sheets of the scene, drawn for one display scale. The asset folder holds the pictures
// drawn for 100% scaling, the only ones the saver needs; its sub-folders "150\" and "200\" may hold the same
// pictures (same names, same grids) drawn larger, so that a figure has the same size on a monitor scaled
// 150% or 200% as on one at 100%. Monitors of one scale share one set. A larger set lacks nothing: a
// picture it cannot load comes from the 100% set instead.
#pragma once

#include "engine/cSpriteBitmaps.h"
#include "platform/Drawing.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class SpriteSheetSet {
public:
    // The figures, in the order the set-up makes their sprites.
    enum Figure { Logo, WalkRight, WalkLeft, PopBottom, PopLeft, PopTop, PopRight, Clover, kFigures };

    static constexpr int kBaseScale = 100;

    // The scale (percent) of the set nearest a monitor's DPI, by ratio: 100, 150 or 200.
    static int NearestScale(UINT dpi);

    // Loads the sheets of the given scale from the asset folder. A set other than the 100% one asks
    // baseSet for the 100% set when one of its pictures cannot be loaded. The 100% set's loads are not
    // checked: a sheet whose file is missing stays empty, and drawing from it fails at the first frame.
    SpriteSheetSet(int scale, const std::function<const SpriteSheetSet&()>& baseSet);
    SpriteSheetSet(const SpriteSheetSet&) = delete;
    SpriteSheetSet& operator=(const SpriteSheetSet&) = delete;

    const std::shared_ptr<cSpriteBitmaps>& Sheet(Figure figure) const { return m_sheets[figure].sheet; }
    // The scale the figure's picture was drawn for: the set's own, or 100 where it came from the 100% set.
    int ScaleOf(Figure figure) const { return m_sheets[figure].scale; }

private:
    struct Entry {
        std::shared_ptr<cSpriteBitmaps> sheet;
        int scale = kBaseScale;
    };

    static bool LoadSpriteSheet(std::shared_ptr<cSpriteBitmaps>& sheet, const std::wstring& file,
                                int32_t columns, int32_t rows, COLORREF transColor);

    std::array<Entry, kFigures> m_sheets;
};
