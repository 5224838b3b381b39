#include "scene/Form1.h"

#include "engine/QuillowError.h"
#include "host/Module1.h"
#include "scene/AssetFolder.h"
#include "scene/WaitUntilTick.h"

#include <cmath>
#include <cstdlib>

namespace {

const UINT_PTR kTimerPop = 1;
const UINT kTimerPopInterval = 5000;
const COLORREF kTransparentGreen = 65280;
const int32_t kFrameMilliseconds = 50;
const wchar_t kBackgroundFile[] = L"background.bmp";

// Nearest whole number, halves to the even neighbour (the default rounding mode).
LONG RoundEven(double value) {
    return static_cast<LONG>(std::nearbyint(value));
}

// The largest whole number not above the value.
LONG WholePart(double value) {
    return static_cast<LONG>(std::floor(value));
}

} // namespace

Form1::Form1() = default;

Form1::~Form1() {
    Unload();
}

void Form1::Load() {
    m_hWnd = plat::CreateSaverWindow(this, L"Quillow Screen Saver");
    if (m_hWnd) {
        m_WindowDC = std::make_unique<BorrowedDC>(m_hWnd);
        plat::SetTimer(m_hWnd, kTimerPop, kTimerPopInterval);
    }
    Form_Load();
}

void Form1::Show() {
    if (m_hWnd)
        plat::ShowWindow(m_hWnd);
}

void Form1::Unload() {
    if (m_hWnd) {
        plat::KillTimer(m_hWnd, kTimerPop);
        m_WindowDC.reset();
        plat::DestroyWindow(m_hWnd);
    }
    m_hWnd = nullptr;
    for (auto& clover : m_Clovers)
        clover.reset();
    m_LogoSprite.reset();
    m_WalkRightSprite.reset();
    m_WalkLeftSprite.reset();
    m_PopBottomSprite.reset();
    m_PopLeftSprite.reset();
    m_PopTopSprite.reset();
    m_PopRightSprite.reset();
    m_LogoSheet.reset();
    m_WalkRightSheet.reset();
    m_WalkLeftSheet.reset();
    m_PopBottomSheet.reset();
    m_PopLeftSheet.reset();
    m_PopTopSheet.reset();
    m_PopRightSheet.reset();
    m_CloverSheet.reset();
    m_Stage.reset();
    m_Background.reset();
    m_PictureBackground.reset();
}

double Form1::ScaleWidth() const {
    return static_cast<double>(plat::ScreenWidth()) * plat::TwipsPerPixelX();
}

double Form1::ScaleHeight() const {
    return static_cast<double>(plat::ScreenHeight()) * plat::TwipsPerPixelY();
}

LONG Form1::InnerWidthPixels() const {
    return RoundEven(ScaleWidth()) / plat::TwipsPerPixelX();
}

LONG Form1::InnerHeightPixels() const {
    return RoundEven(ScaleHeight()) / plat::TwipsPerPixelY();
}

// ---- Set-up -----------------------------------------------------------------------------------------------

void Form1::Form_Load() {
    const std::wstring backgroundPath = AssetFolder() + kBackgroundFile;
    // The host deletes the snapshot on every way out, those that end the process at once included.
    Module1::RememberSnapshotFile(backgroundPath);
    try {
        if (!m_hWnd)
            throw QuillowError("the saver window could not be created");
        SnapshotDesktop(backgroundPath);
        if (!SameFileName(plat::FindFirstFileName(backgroundPath), kBackgroundFile))
            Module1::ShowFatalError(MissingFilesMessage());

        m_Background = std::make_unique<cTile>();
        m_Background->Initialise(this);
        m_Background->Filename(backgroundPath);
        LoadSheetsAndSprites();

        const LONG width = plat::ScreenWidth();
        const LONG height = plat::ScreenHeight();
        m_Stage = std::make_unique<cBitmap>();
        m_Stage->CreateAtSize(width, height);
        m_Background->TileDC(m_Stage->hDC(), width, height);
        // A picture of whatever the user had on screen: it must not outlive its one use.
        Module1::DeleteSnapshotFile();

        Module1::EnterSaverSession(m_hWnd);
        plat::ShowWindow(m_hWnd);
        plat::UpdateWindow(m_hWnd);
        RunAnimation();
    } catch (const std::exception&) {
        // Gone before the message, also when the password check then lets the saver go on.
        Module1::DeleteSnapshotFile();
        Module1::ShowFatalError(MissingFilesMessage());
    }
}

// Copies the whole desktop into a screen-sized surface (the hidden picture box) and saves it as the
// background file. A snapshot that cannot be saved (asset folder missing or read-only) is a failure.
void Form1::SnapshotDesktop(const std::wstring& backgroundPath) {
    const LONG width = plat::ScreenWidth();
    const LONG height = plat::ScreenHeight();
    m_PictureBackground = std::make_unique<cBitmap>();
    m_PictureBackground->CreateAtSize(width, height);
    {
        BorrowedDC desktop(plat::GetDesktopWindow());
        plat::BitBlt(m_PictureBackground->hDC(), 0, 0, width, height, desktop.Handle(), 0, 0, SRCCOPY);
    }
    const bool saved = plat::SaveBitmapFile(m_PictureBackground->hDC(), width, height, backgroundPath);
    m_PictureBackground.reset(); // the snapshot lives on in the file only
    if (!saved)
        throw QuillowError("the desktop snapshot could not be saved");
}

void Form1::LoadSheetsAndSprites() {
    LoadSpriteSheet(m_LogoSheet, L"logo.bmp", 1, 1, kTransparentGreen);
    CreateSprite(m_LogoSheet, m_LogoSprite);
    LoadSpriteSheet(m_WalkRightSheet, L"walkright.bmp", 4, 1, kTransparentGreen);
    CreateSprite(m_WalkRightSheet, m_WalkRightSprite);
    LoadSpriteSheet(m_WalkLeftSheet, L"walkleft.bmp", 4, 1, kTransparentGreen);
    CreateSprite(m_WalkLeftSheet, m_WalkLeftSprite);
    LoadSpriteSheet(m_PopBottomSheet, L"popbottom.bmp", 5, 1, kTransparentGreen);
    CreateSprite(m_PopBottomSheet, m_PopBottomSprite);
    LoadSpriteSheet(m_PopLeftSheet, L"popleft.bmp", 1, 5, kTransparentGreen);
    CreateSprite(m_PopLeftSheet, m_PopLeftSprite);
    LoadSpriteSheet(m_PopTopSheet, L"poptop.bmp", 5, 1, kTransparentGreen);
    CreateSprite(m_PopTopSheet, m_PopTopSprite);
    LoadSpriteSheet(m_PopRightSheet, L"popright.bmp", 1, 5, kTransparentGreen);
    CreateSprite(m_PopRightSheet, m_PopRightSprite);
    LoadSpriteSheet(m_CloverSheet, L"clover.bmp", 1, 1, kTransparentGreen);

    // Four blocks of four: up-left, down-right, up-left, down-right.
    for (int i = 1; i <= 16; ++i) {
        CreateSprite(m_CloverSheet, m_Clovers[i]);
        if (((i - 1) / 4) % 2 == 0)
            InitCloverUpLeft(*m_Clovers[i]);
        else
            InitCloverDownRight(*m_Clovers[i]);
    }
}

void Form1::LoadSpriteSheet(std::shared_ptr<cSpriteBitmaps>& sheet, const std::wstring& file, int32_t columns,
                            int32_t rows, COLORREF transColor) {
    sheet = std::make_shared<cSpriteBitmaps>();
    sheet->CreateFromFile(AssetFolder() + file, columns, rows, L"", transColor);
}

void Form1::CreateSprite(const std::shared_ptr<cSpriteBitmaps>& sheet, std::unique_ptr<cSprite>& sprite) {
    sprite = std::make_unique<cSprite>();
    sprite->SpriteData(sheet);
    sprite->Create(hDC());
}

void Form1::InitCloverDownRight(cSprite& sprite) {
    InitClover(sprite, 8);
}

void Form1::InitCloverUpLeft(cSprite& sprite) {
    InitClover(sprite, -8);
}

// A random direction of up to 8 pixels a frame on each axis (never both 0) and a random start anywhere
// from 0 to the full width and height.
void Form1::InitClover(cSprite& sprite, int k) {
    while (sprite.XDir() == 0 && sprite.YDir() == 0) {
        sprite.XDir(RoundEven(k * plat::Rnd()));
        sprite.YDir(RoundEven(k * plat::Rnd()));
    }
    plat::Randomize();
    sprite.X(RoundEven(plat::Rnd() * InnerWidthPixels()));
    sprite.Y(RoundEven(plat::Rnd() * InnerHeightPixels()));
    sprite.Active(true);
}

bool Form1::SpritesExist() const {
    return m_Stage && m_LogoSprite && m_WalkRightSprite && m_WalkLeftSprite && m_PopBottomSprite &&
           m_PopLeftSprite && m_PopTopSprite && m_PopRightSprite && m_Clovers[16];
}

// ---- Frame loop -------------------------------------------------------------------------------------------

// Every pass takes the sprites in one order: the active clovers, the logo, the right and left walkers, then
// the bottom, left, top and right pop-ups.
template <typename Fn> void Form1::ForEachSprite(Fn fn) {
    for (int i = 1; i <= 16; ++i)
        if (m_Clovers[i]->Active())
            fn(*m_Clovers[i]);
    fn(*m_LogoSprite);
    fn(*m_WalkRightSprite);
    fn(*m_WalkLeftSprite);
    fn(*m_PopBottomSprite);
    fn(*m_PopLeftSprite);
    fn(*m_PopTopSprite);
    fn(*m_PopRightSprite);
}

void Form1::RunAnimation() {
    try {
        HDC hWindowDC = hDC();
        StartValues();
        m_Stage->RenderBitmap(hWindowDC, 0, 0, SRCCOPY);
        for (;;) {
            const int32_t start = static_cast<int32_t>(plat::GetTickCount());
            m_FrameTrace.FrameStarted();
            RunFrame(hWindowDC);
            plat::DoEvents();
            const int32_t target = TickAfter(start, kFrameMilliseconds);
            WaitUntilTick(target);
        }
    } catch (const std::exception&) {
        Module1::ShowFatalError(MissingFilesMessage());
    }
}

void Form1::StartValues() {
    if (!SpritesExist())
        throw QuillowError("the scene was not set up");
    m_ScreenWidth = InnerWidthPixels();
    m_ScreenHeight = InnerHeightPixels();
    const LONG sw = m_ScreenWidth;
    const LONG sh = m_ScreenHeight;

    m_LogoSprite->Cell(1);
    m_LogoSprite->X(sw - m_LogoSprite->Width());
    m_LogoSprite->Y(sh - m_LogoSprite->Height());

    m_WalkRightCell = 1;
    m_WalkRightSprite->X(-m_WalkRightSprite->Width());
    m_WalkRightSprite->Y(m_WalkRightSprite->Height());
    m_WalkRightSprite->XDir(8);
    m_WalkRightSprite->YDir(0);

    m_WalkLeftCell = 1;
    m_WalkLeftSprite->X(sw + m_WalkLeftSprite->Width());
    m_WalkLeftSprite->Y(sh - m_WalkLeftSprite->Height());
    m_WalkLeftSprite->XDir(-8);
    m_WalkLeftSprite->YDir(0);

    plat::Randomize();
    m_Walking = false;
    m_EventMode = static_cast<int16_t>(WholePart(plat::Rnd() * 4 + 1));

    m_PopBottomCell = m_PopLeftCell = m_PopTopCell = m_PopRightCell = 1;
    m_PopBottomCount = m_PopLeftCount = m_PopTopCount = m_PopRightCount = 1;
    m_PopBottomRising = m_PopLeftRising = m_PopTopRising = m_PopRightRising = true;

    cSprite& bottom = *m_PopBottomSprite;
    bottom.X(WholePart(plat::Rnd() * (sw - bottom.Width())));
    bottom.Y(sh - bottom.Height());
    cSprite& left = *m_PopLeftSprite;
    left.X(0);
    left.Y(WholePart(plat::Rnd() * (sh - left.Height())));
    cSprite& top = *m_PopTopSprite;
    top.X(WholePart(plat::Rnd() * (sw - top.Width())));
    top.Y(0);
    cSprite& right = *m_PopRightSprite;
    right.X(sw - right.Width());
    right.Y(WholePart(plat::Rnd() * (sh - right.Height())));
}

// One frame: advance the event, erase every sprite, move and save, draw, then copy what changed to the
// window. The stage is read anew for each use, as the sprites lend it out only for the call.
void Form1::RunFrame(HDC hWindowDC) {
    for (int i = 1; i <= 16; ++i)
        m_Clovers[i]->Cell(1);
    EventStep();
    ForEachSprite([this](cSprite& s) { s.RestoreBackground(m_Stage->hDC()); });
    MoveAndSave(m_Stage->hDC());
    ForEachSprite([this](cSprite& s) { s.TransparentDraw(m_Stage->hDC(), s.X(), s.Y(), s.Cell(), false); });
    ForEachSprite([this, hWindowDC](cSprite& s) { s.StageToScreen(hWindowDC, m_Stage->hDC()); });
}

void Form1::EventStep() {
    switch (m_EventMode) {
    case 1:
        AnimatePopUp(*m_PopBottomSprite, m_PopBottomCell, m_PopBottomCount, m_PopBottomRising);
        break;
    case 2:
        AnimatePopUp(*m_PopLeftSprite, m_PopLeftCell, m_PopLeftCount, m_PopLeftRising);
        break;
    case 3:
        AnimatePopUp(*m_PopTopSprite, m_PopTopCell, m_PopTopCount, m_PopTopRising);
        break;
    case 4:
        AnimatePopUp(*m_PopRightSprite, m_PopRightCell, m_PopRightCount, m_PopRightRising);
        break;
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

void Form1::WalkStep(cSprite& walker, int16_t& walkCell) {
    walker.Cell(walkCell);
    walkCell = static_cast<int16_t>(walkCell + 1);
    if (walkCell > 4)
        walkCell = 1;
    walker.IncrementPosition();
}

void Form1::MoveAndSave(HDC hStageDC) {
    const LONG sw = m_ScreenWidth;
    const LONG sh = m_ScreenHeight;
    for (int i = 1; i <= 16; ++i) {
        cSprite& clover = *m_Clovers[i];
        if (!clover.Active())
            continue;
        clover.IncrementPosition();
        if (clover.XDir() < 0 && clover.X() < -clover.Width())
            clover.X(sw + clover.Width());
        if (clover.XDir() >= 0 && clover.X() > sw)
            clover.X(-clover.Width());
        if (clover.YDir() < 0 && clover.Y() < -clover.Height())
            clover.Y(sh + clover.Height());
        if (clover.YDir() >= 0 && clover.Y() > sh)
            clover.Y(-clover.Height());
        clover.StoreBackground(hStageDC, clover.X(), clover.Y());
    }
    m_LogoSprite->StoreBackground(hStageDC, m_LogoSprite->X(), m_LogoSprite->Y());

    cSprite& right = *m_WalkRightSprite;
    EndWalkIfGone(right, right.X() > sw, -right.Width());
    right.StoreBackground(hStageDC, right.X(), right.Y());
    cSprite& left = *m_WalkLeftSprite;
    EndWalkIfGone(left, left.X() < -left.Width(), left.Width() + sw);
    left.StoreBackground(hStageDC, left.X(), left.Y());

    for (cSprite* popUp :
         {m_PopBottomSprite.get(), m_PopLeftSprite.get(), m_PopTopSprite.get(), m_PopRightSprite.get()})
        popUp->StoreBackground(hStageDC, popUp->X(), popUp->Y());
}

// A walker that has left the screen is parked again on its start side at a random height.
void Form1::EndWalkIfGone(cSprite& walker, bool gone, LONG parkX) {
    if (!gone)
        return;
    walker.X(parkX);
    walker.Y(WholePart(plat::Rnd() * (m_ScreenHeight - walker.Height())));
    m_Walking = false;
    m_EventMode = 0;
}

// ---- Events -----------------------------------------------------------------------------------------------

void Form1::TimerPop_Timer() {
    // The timer runs from load; until the scene exists (a message box of the set-up may be open) it has
    // nothing to start.
    if (!SpritesExist() || m_ScreenWidth == 0)
        return;
    plat::Randomize();
    if (m_EventMode != 0)
        return;
    m_EventMode = static_cast<int16_t>(WholePart(plat::Rnd() * 6 + 1));
    const LONG sw = m_ScreenWidth;
    const LONG sh = m_ScreenHeight;
    switch (m_EventMode) {
    case 1: {
        cSprite& s = *m_PopBottomSprite;
        s.X(WholePart(plat::Rnd() * (sw - s.Width())));
        s.Y(sh - s.Height());
        break;
    }
    case 2: {
        cSprite& s = *m_PopLeftSprite;
        s.X(0);
        s.Y(WholePart(plat::Rnd() * (sh - s.Height())));
        break;
    }
    case 3: {
        cSprite& s = *m_PopTopSprite;
        s.X(WholePart(plat::Rnd() * (sw - s.Width())));
        s.Y(0);
        break;
    }
    case 4: {
        cSprite& s = *m_PopRightSprite;
        s.X(sw - s.Width());
        s.Y(WholePart(plat::Rnd() * (sh - s.Height())));
        break;
    }
    default: // 5 and 6: the walker starts from where it is parked
        m_Walking = true;
        break;
    }
}

// Plays one step of a pop-up: cells 1 to 3 change every third frame, cells 4 and 5 every tenth; the event
// ends when the figure is back in its resting cell.
void Form1::AnimatePopUp(cSprite& sprite, int16_t& cell, int16_t& count, bool& rising) {
    if (count > 3 && cell <= 3) {
        cell = static_cast<int16_t>(rising ? cell + 1 : cell - 1);
        if (cell <= 1) {
            rising = true;
            if (cell == 1)
                m_EventMode = 0;
        }
        count = 1;
    } else if (count > 10 && cell > 3) {
        cell = static_cast<int16_t>(rising ? cell + 1 : cell - 1);
        if (cell >= 5)
            rising = false;
        count = 1;
    }
    sprite.Cell(cell);
    count = static_cast<int16_t>(count + 1);
}

// ---- Input ------------------------------------------------------------------------------------------------

void Form1::Form_MouseDown() {
    Module1::EndSaver();
}

void Form1::Form_KeyDown() {
    Module1::EndSaver();
}

// A request from outside to close the saver window, or the end of the session, leaves the saver as input
// does: the password check where it applies, then everything undone.
void Form1::Form_Close() {
    Module1::EndSaver();
}

// The first event after showing never counts (no previous position yet), nor does one that starts from x
// or y 0; any movement of more than 3 twips (every whole pixel) does.
void Form1::Form_MouseMove(float x, float y) {
    const float dx = std::fabs(x - static_cast<float>(m_LastX));
    const float dy = std::fabs(y - static_cast<float>(m_LastY));
    if ((dx > 3 || dy > 3) && m_LastX > 0 && m_LastY > 0)
        Module1::CountMouseMove();
    m_LastX = RoundEven(x);
    m_LastY = RoundEven(y);
}

void Form1::OnMouseMove(int x, int y) {
    Form_MouseMove(static_cast<float>(x) * plat::TwipsPerPixelX(),
                   static_cast<float>(y) * plat::TwipsPerPixelY());
}

void Form1::OnTimer(UINT_PTR id) {
    if (id == kTimerPop)
        TimerPop_Timer();
}

// The system asks for a repaint only when something covered the window (a message box, say): the stage
// holds the whole picture.
void Form1::OnPaint() {
    if (m_Stage && hDC())
        m_Stage->RenderBitmap(hDC(), 0, 0, SRCCOPY);
}
