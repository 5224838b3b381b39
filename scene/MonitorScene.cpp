#include "scene/MonitorScene.h"

#include "engine/QuillowError.h"
#include "platform/ProcessFilesTime.h"
#include "scene/PopUpStep.h"
#include "scene/RoundEven.h"
#include "scene/WrapAround.h"

#include <algorithm>
#include <cmath>

namespace {

const LONG kBaseStep = 8;

// The largest whole number not above the value.
LONG WholePart(double value) {
    return static_cast<LONG>(std::floor(value));
}

// A step of kBaseStep pixels for figures drawn at 100%, scaled with the figure, then speedPercent of that:
// to the nearest whole pixel, halves rounded up, and never below 1. At 100% speed the steps are the
// designed ones exactly (8, 12 and 16 pixels for the 100, 150 and 200% pictures).
LONG StepFor(const SpriteSheetSet& sheets, SpriteSheetSet::Figure figure, int speedPercent) {
    const LONG hundredths = kBaseStep * sheets.ScaleOf(figure) * speedPercent / SpriteSheetSet::kBaseScale;
    return std::max<LONG>((hundredths + 50) / 100, 1);
}

} // namespace

// Settings out of their ranges (no host passes them) are held to them rather than trusted with a count.
MonitorScene::MonitorScene(const RECT& rectInWindow, const SaverSettings& settings)
    : m_Rect(rectInWindow),
      m_Clovers(static_cast<size_t>(
                    std::clamp(settings.Clovers, SaverSettings::kCloversMin, SaverSettings::kCloversMax)) +
                1),
      m_CloverCount(static_cast<int>(m_Clovers.size()) - 1),
      m_SpeedPercent(std::clamp(settings.Speed, SaverSettings::kSpeedMin, SaverSettings::kSpeedMax)),
      m_bFigures(settings.FigureSeconds > 0), m_lLogoRight(Width()), m_lLogoBottom(Height()) {}

void MonitorScene::LogoCorner(LONG lRight, LONG lBottom) {
    m_lLogoRight = lRight;
    m_lLogoBottom = lBottom;
}

// ---- Set-up -----------------------------------------------------------------------------------------------

void MonitorScene::CreateSprites(const SpriteSheetSet& sheets, HDC hWindowDC) {
    using Figure = SpriteSheetSet::Figure;
    CreateSprite(sheets.Sheet(Figure::Logo), m_LogoSprite, hWindowDC);
    CreateSprite(sheets.Sheet(Figure::WalkRight), m_WalkRightSprite, hWindowDC);
    CreateSprite(sheets.Sheet(Figure::WalkLeft), m_WalkLeftSprite, hWindowDC);
    for (int edge = Bottom; edge < kEdges; ++edge)
        CreateSprite(sheets.Sheet(static_cast<Figure>(Figure::PopBottom + edge)), m_PopUps[edge].sprite,
                     hWindowDC);
    m_lWalkRightStep = StepFor(sheets, Figure::WalkRight, m_SpeedPercent);
    m_lWalkLeftStep = StepFor(sheets, Figure::WalkLeft, m_SpeedPercent);
    m_lCloverStep = StepFor(sheets, Figure::Clover, m_SpeedPercent);

    // Blocks of four: up-left, down-right, up-left, down-right, and so on.
    for (int i = 1; i <= m_CloverCount; ++i) {
        CreateSprite(sheets.Sheet(Figure::Clover), m_Clovers[i], hWindowDC);
        if (((i - 1) / 4) % 2 == 0)
            InitCloverUpLeft(*m_Clovers[i]);
        else
            InitCloverDownRight(*m_Clovers[i]);
    }
}

void MonitorScene::CreateBackground(const cTile& picture, LONG pictureX, LONG pictureY) {
    if (!SpritesExist())
        throw QuillowError("the scene has no sprites");
    m_bBackground = false;
    std::vector<cSprite*> sprites;
    ForEachSprite([&sprites](cSprite& s) { sprites.push_back(&s); });
    LONG scratchWidth = 0;
    LONG scratchHeight = 0;
    FramePainter::ScratchSizeFor(sprites, scratchWidth, scratchHeight);
    const BackgroundView background(picture.Image(), m_Rect.left - pictureX, m_Rect.top - pictureY);
    if (!m_FramePainter.Start(background, Width(), Height(), scratchWidth, scratchHeight))
        throw QuillowError("the frames' scratch picture could not be made");
    m_bBackground = true;
}

void MonitorScene::CreateSprite(const std::shared_ptr<cSpriteBitmaps>& sheet,
                                std::unique_ptr<cSprite>& sprite, HDC hWindowDC) {
    sprite = std::make_unique<cSprite>();
    sprite->SpriteData(sheet);
    sprite->Create(hWindowDC);
}

void MonitorScene::InitCloverDownRight(cSprite& sprite) {
    InitClover(sprite, m_lCloverStep);
}

void MonitorScene::InitCloverUpLeft(cSprite& sprite) {
    InitClover(sprite, -m_lCloverStep);
}

// A random direction of up to a step a frame on each axis (never both 0) and a random start anywhere from 0
// to the full width and height of the monitor.
void MonitorScene::InitClover(cSprite& sprite, LONG k) {
    while (sprite.XDir() == 0 && sprite.YDir() == 0) {
        sprite.XDir(RoundEven(k * plat::Rnd()));
        sprite.YDir(RoundEven(k * plat::Rnd()));
    }
    plat::Randomize();
    sprite.X(RoundEven(plat::Rnd() * Width()));
    sprite.Y(RoundEven(plat::Rnd() * Height()));
    sprite.Active(true);
}

bool MonitorScene::SpritesExist() const {
    for (const PopUp& popUp : m_PopUps)
        if (!popUp.sprite)
            return false;
    for (int i = 1; i <= m_CloverCount; ++i)
        if (!m_Clovers[i])
            return false;
    return m_LogoSprite && m_WalkRightSprite && m_WalkLeftSprite;
}

// ---- Frame loop -------------------------------------------------------------------------------------------

template <typename Fn> void MonitorScene::ForEachSprite(Fn fn) {
    for (int i = 1; i <= m_CloverCount; ++i)
        if (m_Clovers[i]->Active())
            fn(*m_Clovers[i]);
    fn(*m_LogoSprite);
    fn(*m_WalkRightSprite);
    fn(*m_WalkLeftSprite);
    for (PopUp& popUp : m_PopUps)
        fn(*popUp.sprite);
}

void MonitorScene::StartValues() {
    if (!SpritesExist() || !m_bBackground)
        throw QuillowError("the scene was not set up");
    m_ScreenWidth = Width();
    m_ScreenHeight = Height();
    const LONG sw = m_ScreenWidth;
    const LONG sh = m_ScreenHeight;

    m_LogoSprite->Cell(1);
    m_LogoSprite->X(m_lLogoRight - m_LogoSprite->Width());
    m_LogoSprite->Y(m_lLogoBottom - m_LogoSprite->Height());

    m_WalkRightCell = 1;
    m_WalkRightSprite->X(-m_WalkRightSprite->Width());
    m_WalkRightSprite->Y(m_WalkRightSprite->Height());
    m_WalkRightSprite->XDir(m_lWalkRightStep);
    m_WalkRightSprite->YDir(0);

    m_WalkLeftCell = 1;
    m_WalkLeftSprite->X(sw + m_WalkLeftSprite->Width());
    m_WalkLeftSprite->Y(sh - m_WalkLeftSprite->Height());
    m_WalkLeftSprite->XDir(-m_lWalkLeftStep);
    m_WalkLeftSprite->YDir(0);

    plat::Randomize();
    m_Walking = false;
    m_EventMode = static_cast<int16_t>(WholePart(plat::Rnd() * 4 + 1));
    if (!m_bFigures)
        m_EventMode = 0; // drawn all the same, so the places below do not depend on the setting

    for (PopUp& popUp : m_PopUps) {
        popUp.cell = 1;
        popUp.count = 1;
        popUp.rising = true;
    }
    for (int edge = Bottom; edge < kEdges; ++edge)
        PlacePopUp(static_cast<Edge>(edge));
    m_bStarted = true;
}

// A pop-up at a random place of its edge, touching it.
void MonitorScene::PlacePopUp(Edge edge) {
    cSprite& s = *m_PopUps[edge].sprite;
    const LONG sw = m_ScreenWidth;
    const LONG sh = m_ScreenHeight;
    switch (edge) {
    case Bottom:
        s.X(WholePart(plat::Rnd() * (sw - s.Width())));
        s.Y(sh - s.Height());
        break;
    case Left:
        s.X(0);
        s.Y(WholePart(plat::Rnd() * (sh - s.Height())));
        break;
    case Top:
        s.X(WholePart(plat::Rnd() * (sw - s.Width())));
        s.Y(0);
        break;
    default:
        s.X(sw - s.Width());
        s.Y(WholePart(plat::Rnd() * (sh - s.Height())));
        break;
    }
}

void MonitorScene::Paint(HDC hWindowDC) const {
    PaintPart(hWindowDC, m_Rect.left, m_Rect.top, PixelRect::At(0, 0, Width(), Height()));
}

void MonitorScene::PaintPart(HDC hDC, LONG lX, LONG lY, const PixelRect& part) const {
    if (m_bBackground)
        m_FramePainter.Repaint(part, hDC, lX, lY);
}

// Erasing does not depend on X and Y (a sprite is erased where it was drawn), so every move can come
// before the painter's passes.
void MonitorScene::RunFrame(HDC hWindowDC) {
    for (int i = 1; i <= m_CloverCount; ++i)
        m_Clovers[i]->Cell(1);
    EventStep();
    MoveSprites();
    m_FrameSprites.clear();
    ForEachSprite([this](cSprite& s) { m_FrameSprites.push_back(&s); });
    m_FramePainter.PaintFrame(m_FrameSprites, hWindowDC, m_Rect.left, m_Rect.top);
}

void MonitorScene::EventStep() {
    switch (m_EventMode) {
    case 1:
    case 2:
    case 3:
    case 4: {
        PopUp& popUp = m_PopUps[m_EventMode - 1];
        AnimatePopUp(*popUp.sprite, popUp.cell, popUp.count, popUp.rising);
        break;
    }
    case 5:
        if (m_Walking)
            WalkStep(*m_WalkRightSprite, m_WalkRightCell);
        break;
    case 6:
        if (m_Walking)
            WalkStep(*m_WalkLeftSprite, m_WalkLeftCell);
        break;
    default:
        break;
    }
}

void MonitorScene::WalkStep(cSprite& walker, int16_t& walkCell) {
    walker.Cell(walkCell);
    walkCell = static_cast<int16_t>(walkCell + 1);
    if (walkCell > 4)
        walkCell = 1;
    walker.IncrementPosition();
}

void MonitorScene::MoveSprites() {
    const LONG sw = m_ScreenWidth;
    const LONG sh = m_ScreenHeight;
    for (int i = 1; i <= m_CloverCount; ++i) {
        cSprite& clover = *m_Clovers[i];
        if (!clover.Active())
            continue;
        clover.IncrementPosition();
        clover.X(WrapAround(clover.X(), clover.XDir(), clover.Width(), sw));
        clover.Y(WrapAround(clover.Y(), clover.YDir(), clover.Height(), sh));
    }
    cSprite& right = *m_WalkRightSprite;
    EndWalkIfGone(right, right.X() > sw, -right.Width());
    cSprite& left = *m_WalkLeftSprite;
    EndWalkIfGone(left, left.X() < -left.Width(), left.Width() + sw);
}

// A walker that has left the monitor is parked again on its start side at a random height.
void MonitorScene::EndWalkIfGone(cSprite& walker, bool gone, LONG parkX) {
    if (!gone)
        return;
    walker.X(parkX);
    walker.Y(WholePart(plat::Rnd() * (m_ScreenHeight - walker.Height())));
    m_Walking = false;
    m_EventMode = 0;
}

// ---- Events -----------------------------------------------------------------------------------------------

void MonitorScene::StartRandomEvent() {
    if (m_EventMode != 0 || !m_bFigures)
        return;
    m_EventMode = static_cast<int16_t>(WholePart(plat::Rnd() * 6 + 1));
    if (m_EventMode <= 4)
        PlacePopUp(static_cast<Edge>(m_EventMode - 1));
    else
        m_Walking = true; // the walker starts from where it is parked
}

// Plays one step of a pop-up; the event ends when the figure is back in its resting cell.
void MonitorScene::AnimatePopUp(cSprite& sprite, int16_t& cell, int16_t& count, bool& rising) {
    if (PlayPopUpStep(sprite, cell, count, rising))
        m_EventMode = 0;
}

const cSprite* MonitorScene::PopUpSprite(int mode) const {
    return mode >= 1 && mode <= kEdges ? m_PopUps[static_cast<size_t>(mode - 1)].sprite.get() : nullptr;
}
