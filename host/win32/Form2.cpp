// The about dialog on Windows: a modeless dialog made from the IDD_FORM2 template. The template gives the
// frame, caption, font and tab order; the controls are placed here in pixels, scaled with the DPI, so the
// dialog keeps its 251 x 170 inner area at 96 DPI. The event pump hands it Tab, Enter and Escape.
#include "host/Form2.h"

#include "resources/ResourceIds.h"

namespace {

constexpr int kBaseDpi = 96;
constexpr int kClientWidth = 251;
constexpr int kClientHeight = 170;

struct ControlPlace {
    int id;
    int x, y, width, height; // pixels at 96 DPI
};

const ControlPlace kPlaces[] = {
    {IDC_CMDWEBSITE, 16, 128, 129, 33},
    {IDC_CMDCLOSE, 160, 128, 81, 27},
    {IDC_IMAGE1, 8, 8, 228, 91},
    {IDC_LINE1, 16, 120, 224, 2}, // an etched rule is two pixels: the line and its highlight
};

int Scale(int pixels, int dpi) {
    return MulDiv(pixels, dpi, kBaseDpi);
}

int ScreenDpi() {
    HDC hScreenDC = ::GetDC(nullptr);
    int dpi = hScreenDC ? ::GetDeviceCaps(hScreenDC, LOGPIXELSY) : kBaseDpi;
    if (hScreenDC) {
        ::ReleaseDC(nullptr, hScreenDC);
    }
    return dpi > 0 ? dpi : kBaseDpi;
}

// A bitmap resource at its own size times dpi / 96; 0 when it is missing.
HBITMAP LoadScaledBitmap(int resourceId, int dpi) {
    HINSTANCE hInstance = ::GetModuleHandleW(nullptr);
    auto hBitmap = static_cast<HBITMAP>(
        ::LoadImageW(hInstance, MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if (!hBitmap || dpi == kBaseDpi) {
        return hBitmap;
    }
    BITMAP info = {};
    ::GetObjectW(hBitmap, static_cast<int>(sizeof info), &info);
    return static_cast<HBITMAP>(::CopyImage(hBitmap, IMAGE_BITMAP, Scale(info.bmWidth, dpi),
                                            Scale(info.bmHeight, dpi), LR_COPYDELETEORG));
}

void SetIcons(HWND hDlg) {
    HINSTANCE hInstance = ::GetModuleHandleW(nullptr);
    // LR_SHARED: the system keeps these icons, nobody frees them.
    auto hBig = static_cast<HICON>(::LoadImageW(hInstance, MAKEINTRESOURCEW(IDI_QUILLOW), IMAGE_ICON,
                                                ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON),
                                                LR_SHARED));
    auto hSmall = static_cast<HICON>(::LoadImageW(hInstance, MAKEINTRESOURCEW(IDI_QUILLOW), IMAGE_ICON,
                                                  ::GetSystemMetrics(SM_CXSMICON),
                                                  ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    ::SendMessageW(hDlg, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(hBig));
    ::SendMessageW(hDlg, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hSmall));
}

INT_PTR CALLBACK DialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
    }
    auto* form = reinterpret_cast<Form2*>(::GetWindowLongPtrW(hDlg, DWLP_USER));
    if (!form) {
        return FALSE;
    }
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hDlg, DWLP_USER, 0);
    }
    return form->HandleMessage(hDlg, message, wParam, lParam);
}

} // namespace

Form2::Form2() = default;

Form2::~Form2() {
    if (m_hWnd) {
        ::DestroyWindow(m_hWnd);
    }
    FreePictures();
}

void Form2::Show() {
    if (!m_hWnd) {
        ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_FORM2), nullptr, DialogProc,
                             reinterpret_cast<LPARAM>(this));
    }
    if (!m_hWnd) {
        return;
    }
    CenterOnScreen();
    ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, IDC_CMDCLOSE)), TRUE);
    m_bVisible = true;
}

INT_PTR Form2::HandleMessage(HWND hDlg, UINT message, UINT_PTR wParam, INT_PTR lParam) {
    switch (message) {
    case WM_INITDIALOG:
        m_hWnd = hDlg;
        SetIcons(hDlg);
        Layout(ScreenDpi());
        return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        ::SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        return reinterpret_cast<INT_PTR>(::GetStockObject(WHITE_BRUSH));
    case WM_COMMAND:
        OnCommand(LOWORD(wParam));
        return TRUE;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        Layout(HIWORD(wParam));
        ::SetWindowPos(m_hWnd, nullptr, suggested->left, suggested->top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    case WM_DESTROY:
        // This dialog is the program's only window: once it is gone, the event loop has nothing to wait for.
        m_hWnd = nullptr;
        m_bVisible = false;
        ::PostQuitMessage(0);
        return TRUE;
    }
    return FALSE;
}

void Form2::OnCommand(int id) {
    switch (id) {
    case IDC_CMDCLOSE:
    case IDOK: // Enter
        CmdClose_Click();
        break;
    case IDC_CMDWEBSITE:
        CmdWebsite_Click();
        break;
    case IDCANCEL: // Escape, and the close box (the dialog manager turns WM_CLOSE into IDCANCEL)
        ::DestroyWindow(m_hWnd);
        break;
    }
}

void Form2::Layout(int dpi) {
    LoadPictures(dpi);
    for (const ControlPlace& place : kPlaces) {
        ::SetWindowPos(::GetDlgItem(m_hWnd, place.id), nullptr, Scale(place.x, dpi), Scale(place.y, dpi),
                       Scale(place.width, dpi), Scale(place.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT frame = {0, 0, Scale(kClientWidth, dpi), Scale(kClientHeight, dpi)};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)));
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form2::LoadPictures(int dpi) {
    HBITMAP hOldLogo = m_hLogo;
    HBITMAP hOldWebsite = m_hWebsite;
    m_hLogo = LoadScaledBitmap(IDB_ABOUTLOGO, dpi);
    m_hWebsite = LoadScaledBitmap(IDB_WEBSITE, dpi);
    ::SendDlgItemMessageW(m_hWnd, IDC_IMAGE1, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_hLogo));
    ::SendDlgItemMessageW(m_hWnd, IDC_CMDWEBSITE, BM_SETIMAGE, IMAGE_BITMAP,
                          reinterpret_cast<LPARAM>(m_hWebsite));
    // The controls let go of the old pictures only when they get the new ones.
    if (hOldLogo) {
        ::DeleteObject(hOldLogo);
    }
    if (hOldWebsite) {
        ::DeleteObject(hOldWebsite);
    }
}

void Form2::FreePictures() {
    if (m_hLogo) {
        ::DeleteObject(m_hLogo);
        m_hLogo = nullptr;
    }
    if (m_hWebsite) {
        ::DeleteObject(m_hWebsite);
        m_hWebsite = nullptr;
    }
}

void Form2::CenterOnScreen() {
    RECT frame = {};
    ::GetWindowRect(m_hWnd, &frame);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    ::SetWindowPos(m_hWnd, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                   (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
