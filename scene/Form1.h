// The saver window: it covers the screen with the desktop as it was, animates the sprites over it and hands
// every input to the exit routine. It owns every sheet, sprite, the stage and the background while it is
// loaded; all scene state lives here, so two scenes in one process do not disturb each other.
#pragma once

#include "engine/RenderTarget.h"
#include "engine/cBitmap.h"
#include "engine/cSprite.h"
#include "engine/cSpriteBitmaps.h"
#include "engine/cTile.h"
#include "platform/BorrowedDC.h"
#include "platform/Platform.h"
#include "scene/FrameTrace.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class Form1 final : public plat::WindowEvents, public RenderTarget {
public:
    Form1();
    ~Form1();
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // Creates the window and runs its load handler: the set-up, then the frame loop, which returns only
    // when it ends through its error path and the exit routine did not end the program.
    void Load();
    // Shows the window again (not modal).
    void Show();
    // Destroys the window and releases every object of the scene.
    void Unload();
    HWND hWnd() const { return m_hWnd; }

    // Input events: any button or key ends the saver; mouse movement goes through the filter.
    void Form_MouseDown();
    void Form_KeyDown();
    // A close request from another program (WM_CLOSE) or the end of the session: the saver ends as on input.
    void Form_Close();
    void Form_MouseMove(float x, float y); // twips
    void TimerPop_Timer();

    // RenderTarget: the window's inner size in twips and its device context.
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    HDC hDC() const override { return m_WindowDC ? m_WindowDC->Handle() : nullptr; }

private:
    friend class Form1Probe; // tests look at the scene state and step single procedures

    void OnMouseDown() override { Form_MouseDown(); }
    void OnKeyDown() override { Form_KeyDown(); }
    void OnClose() override { Form_Close(); }
    void OnEndSession() override { Form_Close(); }
    void OnMouseMove(int x, int y) override;
    void OnTimer(UINT_PTR id) override;
    void OnPaint() override;

    void Form_Load();
    void RunAnimation();
    void AnimatePopUp(cSprite& sprite, int16_t& cell, int16_t& count, bool& rising);
    void LoadSpriteSheet(std::shared_ptr<cSpriteBitmaps>& sheet, const std::wstring& file, int32_t columns,
                         int32_t rows, COLORREF transColor);
    void CreateSprite(const std::shared_ptr<cSpriteBitmaps>& sheet, std::unique_ptr<cSprite>& sprite);
    void InitCloverDownRight(cSprite& sprite);
    void InitCloverUpLeft(cSprite& sprite);
    void InitClover(cSprite& sprite, int k);
    void SnapshotDesktop(const std::wstring& backgroundPath);
    void LoadSheetsAndSprites();
    void StartValues();
    void RunFrame(HDC hWindowDC);
    void EventStep();
    void WalkStep(cSprite& walker, int16_t& walkCell);
    void MoveAndSave(HDC hStageDC);
    void EndWalkIfGone(cSprite& walker, bool gone, LONG parkX);
    template <typename Fn> void ForEachSprite(Fn fn);
    bool SpritesExist() const;
    LONG InnerWidthPixels() const;
    LONG InnerHeightPixels() const;

    HWND m_hWnd = nullptr;
    std::unique_ptr<BorrowedDC> m_WindowDC; // the window's own DC, taken at creation, given back at unload

    // The desktop snapshot: a screen-sized surface that stands in for a hidden picture box; it lives only
    // until the snapshot is saved.
    std::unique_ptr<cBitmap> m_PictureBackground;

    std::shared_ptr<cSpriteBitmaps> m_LogoSheet;
    std::unique_ptr<cSprite> m_LogoSprite;
    std::shared_ptr<cSpriteBitmaps> m_WalkRightSheet;
    std::unique_ptr<cSprite> m_WalkRightSprite;
    std::shared_ptr<cSpriteBitmaps> m_WalkLeftSheet;
    std::unique_ptr<cSprite> m_WalkLeftSprite;
    std::shared_ptr<cSpriteBitmaps> m_PopBottomSheet;
    std::unique_ptr<cSprite> m_PopBottomSprite;
    std::shared_ptr<cSpriteBitmaps> m_PopLeftSheet;
    std::unique_ptr<cSprite> m_PopLeftSprite;
    std::shared_ptr<cSpriteBitmaps> m_PopTopSheet;
    std::unique_ptr<cSprite> m_PopTopSprite;
    std::shared_ptr<cSpriteBitmaps> m_PopRightSheet;
    std::unique_ptr<cSprite> m_PopRightSprite;
    std::shared_ptr<cSpriteBitmaps> m_CloverSheet;
    std::array<std::unique_ptr<cSprite>, 17> m_Clovers; // 1 to 16; element 0 unused
    std::unique_ptr<cBitmap> m_Stage;
    std::unique_ptr<cTile> m_Background;

    int16_t m_WalkRightCell = 0;
    int16_t m_WalkLeftCell = 0;
    int16_t m_PopBottomCell = 0, m_PopBottomCount = 0;
    bool m_PopBottomRising = false;
    int16_t m_PopLeftCell = 0, m_PopLeftCount = 0;
    bool m_PopLeftRising = false;
    int16_t m_PopTopCell = 0, m_PopTopCount = 0;
    bool m_PopTopRising = false;
    int16_t m_PopRightCell = 0, m_PopRightCount = 0;
    bool m_PopRightRising = false;
    bool m_Walking = false;
    int16_t m_EventMode = 0;
    int32_t m_ScreenHeight = 0;
    int32_t m_ScreenWidth = 0;

    FrameTrace m_FrameTrace;

    // The previous mouse position, whole twips; wide enough for any screen.
    int32_t m_LastX = 0;
    int32_t m_LastY = 0;
};
