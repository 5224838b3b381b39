// The about dialog on Windows: a modeless dialog made from the IDD_FORM2 template. The template gives the
// frame, caption, font and tab order; the controls are placed here in pixels, scaled with the DPI, so the
// dialog keeps its 251 x 170 inner area at 96 DPI. The event pump hands it Tab, Enter and Escape.
//
// This is the one file outside the platform layer that calls user32 directly. A dialog with its template,
// controls, icons and pictures is Windows' own machinery from end to end; nothing in the saver's logic
// depends on it, so the platform layer does not model it and the simulated side has a stand-in instead.
#include "host/Form2.h"

#include "platform/BorrowedDC.h"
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
    BorrowedDC screen(nullptr);
    int dpi = screen.Handle() ? ::GetDeviceCaps(screen.Handle(), LOGPIXELSY) : kBaseDpi;
    return dpi > 0 ? dpi : kBaseDpi;
}

// A bitmap resource at its own size times dpi / 96; at its own size when it cannot be scaled; 0 when it is
// missing.
HBITMAP LoadScaledBitmap(int resourceId, int dpi) {
    HINSTANCE hInstance = ::GetModuleHandleW(nullptr);
    auto hBitmap = static_cast<HBITMAP>(
        ::LoadImageW(hInstance, MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if (!hBitmap || dpi == kBaseDpi) {
        return hBitmap;
    }
    BITMAP info = {};
    ::GetObjectW(hBitmap, static_cast<int>(sizeof info), &info);
    // Not LR_COPYDELETEORG: when the copy fails, the original is still ours to show or to free.
    auto hScaled = static_cast<HBITMAP>(
        ::CopyImage(hBitmap, IMAGE_BITMAP, Scale(info.bmWidth, dpi), Scale(info.bmHeight, dpi), 0));
    if (!hScaled) {
        return hBitmap;
    }
    ::DeleteObject(hBitmap);
    return hScaled;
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

} // namespace

struct Form2::Window {
    explicit Window(Form2& owner) : form(owner) {}
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    static INT_PTR CALLBACK DialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
    void Create();
    INT_PTR HandleMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(int id);
    void Layout(int dpi);
    void LoadPictures(int dpi);
    void FreePictures();
    void CenterOnScreen();
    void CenterOver(HWND hOwner);

    Form2& form;
    HWND hWnd = nullptr;
    HWND hModalOwner = nullptr; // shown modal: the window it is modal to
    HBITMAP hLogo = nullptr;    // Image1's picture at the dialog's DPI
    HBITMAP hWebsite = nullptr; // CmdWebsite's picture at the dialog's DPI
};

Form2::Form2() = default;

Form2::~Form2() {
    // While the form is whole: destroying the dialog reports back to it.
    m_window.reset();
}

void Form2::Show() {
    if (!m_window) {
        m_window = std::make_unique<Window>(*this);
    }
    m_window->Create();
    HWND hWnd = m_window->hWnd;
    if (!hWnd) {
        return;
    }
    m_window->CenterOnScreen();
    ::ShowWindow(hWnd, SW_SHOWNORMAL);
    ::SendMessageW(hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(::GetDlgItem(hWnd, IDC_CMDCLOSE)), TRUE);
    m_bVisible = true;
}

void Form2::ShowModal(HWND hOwner) {
    if (!m_window) {
        m_window = std::make_unique<Window>(*this);
    }
    m_window->hModalOwner = hOwner;
    m_bModal = true;
    m_bVisible = true;
    ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_FORM2), hOwner, Window::DialogProc,
                      reinterpret_cast<LPARAM>(m_window.get()));
    m_bVisible = false;
    m_bModal = false;
    m_window->hModalOwner = nullptr;
}

void Form2::CloseModal() {
    if (m_window && m_window->hWnd) {
        ::EndDialog(m_window->hWnd, IDOK);
    }
}

Form2::Window::~Window() {
    if (hWnd) {
        ::DestroyWindow(hWnd);
    }
    FreePictures();
}

INT_PTR CALLBACK Form2::Window::DialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
    }
    auto* window = reinterpret_cast<Window*>(::GetWindowLongPtrW(hDlg, DWLP_USER));
    if (!window) {
        return FALSE;
    }
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hDlg, DWLP_USER, 0);
    }
    return window->HandleMessage(hDlg, message, wParam, lParam);
}

void Form2::Window::Create() {
    if (!hWnd) {
        ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_FORM2), nullptr, DialogProc,
                             reinterpret_cast<LPARAM>(this));
    }
}

INT_PTR Form2::Window::HandleMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        hWnd = hDlg;
        SetIcons(hDlg);
        Layout(ScreenDpi());
        if (form.m_bModal) {
            CenterOver(hModalOwner);
        }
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
        ::SetWindowPos(hWnd, nullptr, suggested->left, suggested->top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    case WM_DESTROY:
        // This dialog is the program's only window: once it is gone, the event loop has nothing to wait for.
        hWnd = nullptr;
        if (form.m_bModal) {
            return TRUE; // the window it is modal to lives on
        }
        form.m_bVisible = false;
        ::PostQuitMessage(0);
        return TRUE;
    }
    return FALSE;
}

void Form2::Window::OnCommand(int id) {
    switch (id) {
    case IDC_CMDCLOSE:
    case IDOK: // Enter
        form.CmdClose_Click();
        break;
    case IDC_CMDWEBSITE:
        form.CmdWebsite_Click();
        break;
    case IDCANCEL: // Escape, and the close box (the dialog manager turns WM_CLOSE into IDCANCEL)
        if (form.m_bModal) {
            ::EndDialog(hWnd, IDCANCEL);
        } else {
            ::DestroyWindow(hWnd);
        }
        break;
    }
}

void Form2::Window::Layout(int dpi) {
    LoadPictures(dpi);
    for (const ControlPlace& place : kPlaces) {
        ::SetWindowPos(::GetDlgItem(hWnd, place.id), nullptr, Scale(place.x, dpi), Scale(place.y, dpi),
                       Scale(place.width, dpi), Scale(place.height, dpi), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT frame = {0, 0, Scale(kClientWidth, dpi), Scale(kClientHeight, dpi)};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrW(hWnd, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrW(hWnd, GWL_EXSTYLE)));
    ::SetWindowPos(hWnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form2::Window::LoadPictures(int dpi) {
    HBITMAP hOldLogo = hLogo;
    HBITMAP hOldWebsite = hWebsite;
    hLogo = LoadScaledBitmap(IDB_ABOUTLOGO, dpi);
    hWebsite = LoadScaledBitmap(IDB_WEBSITE, dpi);
    ::SendDlgItemMessageW(hWnd, IDC_IMAGE1, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(hLogo));
    ::SendDlgItemMessageW(hWnd, IDC_CMDWEBSITE, BM_SETIMAGE, IMAGE_BITMAP,
                          reinterpret_cast<LPARAM>(hWebsite));
    // The controls let go of the old pictures only when they get the new ones.
    if (hOldLogo) {
        ::DeleteObject(hOldLogo);
    }
    if (hOldWebsite) {
        ::DeleteObject(hOldWebsite);
    }
}

void Form2::Window::FreePictures() {
    if (hLogo) {
        ::DeleteObject(hLogo);
        hLogo = nullptr;
    }
    if (hWebsite) {
        ::DeleteObject(hWebsite);
        hWebsite = nullptr;
    }
}

void Form2::Window::CenterOnScreen() {
    RECT frame = {};
    ::GetWindowRect(hWnd, &frame);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    ::SetWindowPos(hWnd, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                   (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form2::Window::CenterOver(HWND hOwner) {
    RECT owner = {};
    RECT frame = {};
    if (!hOwner || !::GetWindowRect(hOwner, &owner) || !::GetWindowRect(hWnd, &frame)) {
        CenterOnScreen();
        return;
    }
    ::SetWindowPos(hWnd, nullptr, (owner.left + owner.right - (frame.right - frame.left)) / 2,
                   (owner.top + owner.bottom - (frame.bottom - frame.top)) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
