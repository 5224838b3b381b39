// The settings dialog on Windows: a modal dialog made from the IDD_SETTINGS template, in the system's
// dialog font, laid out in dialog units so that it follows the font and the DPI. The controls only carry
// values: what they mean and what the buttons do is SettingsDialog's and SettingsChoices'. The preview is
// an owner-drawn static that a timer feeds with the saver's frames.
//
// Like the about dialog, a dialog with its template and common controls is Windows' own machinery, so this
// file calls user32 and comctl32 directly; the simulated side has a stand-in.
#include "host/SettingsDialog.h"

#include "host/Form2.h"
#include "platform/BorrowedDC.h"
#include "resources/ResourceIds.h"
#include "scene/AppTitle.h"
#include "scene/PreviewScene.h"

#include <commctrl.h>

#include <algorithm>

#include <memory>
#include <string>

namespace {

const UINT_PTR kPreviewTimer = 1;

struct SliderRange {
    int id;
    int low, high, page;
};

const SliderRange kSliders[] = {
    {IDC_CLOVERS, SaverSettings::kCloversMin, SaverSettings::kCloversMax, 4},
    {IDC_SPEED, SaverSettings::kSpeedMin, SaverSettings::kSpeedMax, 25},
    {IDC_FIGURE, SettingsChoices::kFigurePositionMin, SettingsChoices::kFigurePositionMax, 10},
};

RECT ClientRectOf(HWND hWnd) {
    RECT rect = {};
    ::GetClientRect(hWnd, &rect);
    return rect;
}

} // namespace

struct SettingsDialog::Window {
    explicit Window(SettingsDialog& owner) : form(owner) {}
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    static INT_PTR CALLBACK DialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void Init();
    void FillControls();
    void ShowValues();
    void OnCommand(int id, int code);
    void OnSlider(HWND hSlider);
    void CenterOverOwner();
    void RestartPreview();
    void RepaintPreview();
    void NextFrame();
    void DrawPreview(HDC hDC);

    SettingsDialog& form;
    HWND hWnd = nullptr;
    HWND hOwner = nullptr;
};

SettingsDialog::SettingsDialog(const SaverSettings& start) : m_choices(start) {}

SettingsDialog::~SettingsDialog() = default;

bool SettingsDialog::ShowModal(HWND hOwner) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    m_bShown = true;
    m_hOwner = hOwner;
    m_window = std::make_unique<Window>(*this);
    m_window->hOwner = hOwner;
    INT_PTR result = ::DialogBoxParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_SETTINGS), hOwner,
                                       Window::DialogProc, reinterpret_cast<LPARAM>(m_window.get()));
    m_window.reset();
    m_preview.reset();
    return result == IDOK;
}

INT_PTR CALLBACK SettingsDialog::Window::DialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrW(hDlg, DWLP_USER, lParam);
        reinterpret_cast<Window*>(lParam)->hWnd = hDlg;
    }
    auto* window = reinterpret_cast<Window*>(::GetWindowLongPtrW(hDlg, DWLP_USER));
    if (!window)
        return FALSE;
    if (message == WM_NCDESTROY)
        ::SetWindowLongPtrW(hDlg, DWLP_USER, 0);
    return window->HandleMessage(message, wParam, lParam);
}

INT_PTR SettingsDialog::Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        Init();
        return TRUE; // the focus goes to the first control
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_HSCROLL:
        OnSlider(reinterpret_cast<HWND>(lParam));
        return TRUE;
    case WM_TIMER:
        if (wParam == kPreviewTimer)
            NextFrame();
        return TRUE;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlID != IDC_PREVIEW)
            return FALSE;
        DrawPreview(item->hDC);
        return TRUE;
    }
    case WM_DESTROY:
        ::KillTimer(hWnd, kPreviewTimer);
        return TRUE;
    }
    return FALSE;
}

void SettingsDialog::Window::Init() {
    HINSTANCE hInstance = ::GetModuleHandleW(nullptr);
    ::SendMessageW(hWnd, WM_SETICON, ICON_BIG,
                   reinterpret_cast<LPARAM>(::LoadImageW(hInstance, MAKEINTRESOURCEW(IDI_QUILLOW), IMAGE_ICON,
                                                         ::GetSystemMetrics(SM_CXICON),
                                                         ::GetSystemMetrics(SM_CYICON), LR_SHARED)));
    ::SendMessageW(hWnd, WM_SETICON, ICON_SMALL,
                   reinterpret_cast<LPARAM>(::LoadImageW(hInstance, MAKEINTRESOURCEW(IDI_QUILLOW), IMAGE_ICON,
                                                         ::GetSystemMetrics(SM_CXSMICON),
                                                         ::GetSystemMetrics(SM_CYSMICON), LR_SHARED)));
    for (const std::wstring& entry : SettingsChoices::MonitorEntries())
        ::SendDlgItemMessageW(hWnd, IDC_MONITORS, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    for (const SliderRange& slider : kSliders) {
        ::SendDlgItemMessageW(hWnd, slider.id, TBM_SETRANGE, FALSE, MAKELPARAM(slider.low, slider.high));
        ::SendDlgItemMessageW(hWnd, slider.id, TBM_SETPAGESIZE, 0, slider.page);
        ::SendDlgItemMessageW(hWnd, slider.id, TBM_SETTICFREQ, slider.page * 2, 0);
    }
    FillControls();
    CenterOverOwner();
    // Focus and mnemonics are shown from the start, not only after the first key.
    ::SendMessageW(hWnd, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    // The desktop is pictured before the dialog covers any of it.
    RestartPreview();
    ::SetTimer(hWnd, kPreviewTimer, PreviewScene::kFrameMilliseconds, nullptr);
}

void SettingsDialog::Window::FillControls() {
    const SettingsChoices& choices = form.Choices();
    const SaverSettings& settings = choices.Settings();
    ::SendDlgItemMessageW(hWnd, IDC_MONITORS, CB_SETCURSEL, choices.MonitorsIndex(), 0);
    ::SendDlgItemMessageW(hWnd, IDC_CLOVERS, TBM_SETPOS, TRUE, settings.Clovers);
    ::SendDlgItemMessageW(hWnd, IDC_SPEED, TBM_SETPOS, TRUE, settings.Speed);
    ::SendDlgItemMessageW(hWnd, IDC_FIGURE, TBM_SETPOS, TRUE,
                          SettingsChoices::FigurePosition(settings.FigureSeconds));
    ShowValues();
}

void SettingsDialog::Window::ShowValues() {
    const SaverSettings& settings = form.Choices().Settings();
    ::SetDlgItemTextW(hWnd, IDC_CLOVERS_VALUE, SettingsChoices::CloversText(settings.Clovers).c_str());
    ::SetDlgItemTextW(hWnd, IDC_SPEED_VALUE, SettingsChoices::SpeedText(settings.Speed).c_str());
    ::SetDlgItemTextW(hWnd, IDC_FIGURE_VALUE, SettingsChoices::FigureText(settings.FigureSeconds).c_str());
}

void SettingsDialog::Window::OnCommand(int id, int code) {
    switch (id) {
    case IDC_MONITORS:
        if (code == CBN_SELCHANGE && form.Monitors_Change(static_cast<int>(
                                         ::SendDlgItemMessageW(hWnd, IDC_MONITORS, CB_GETCURSEL, 0, 0))))
            RepaintPreview();
        break;
    case IDC_DEFAULTS:
        if (form.CmdDefaults_Click()) {
            FillControls();
            RepaintPreview();
        }
        break;
    case IDC_ABOUT: {
        Form2 about;
        about.ShowModal(hWnd);
        break;
    }
    case IDOK: // the OK button, and Enter
        if (form.CmdOK_Click())
            ::EndDialog(hWnd, IDOK);
        else
            ::MessageBoxW(hWnd, L"The settings could not be saved.", kAppTitle, MB_OK | MB_ICONEXCLAMATION);
        break;
    case IDCANCEL: // the Cancel button, Escape and the close box
        ::EndDialog(hWnd, IDCANCEL);
        break;
    }
}

void SettingsDialog::Window::OnSlider(HWND hSlider) {
    const int position = static_cast<int>(::SendMessageW(hSlider, TBM_GETPOS, 0, 0));
    bool changed = false;
    switch (::GetDlgCtrlID(hSlider)) {
    case IDC_CLOVERS:
        changed = form.Clovers_Change(position);
        break;
    case IDC_SPEED:
        changed = form.Speed_Change(position);
        break;
    case IDC_FIGURE:
        changed = form.Figure_Change(position);
        break;
    }
    if (changed) {
        ShowValues();
        RepaintPreview();
    }
}

// Over the owner's middle, or the main monitor's when there is no owner; kept on the owner's monitor.
void SettingsDialog::Window::CenterOverOwner() {
    RECT frame = {};
    ::GetWindowRect(hWnd, &frame);
    RECT area = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    if (hOwner)
        ::GetWindowRect(hOwner, &area);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    int x = (area.left + area.right - width) / 2;
    int y = (area.top + area.bottom - height) / 2;
    MONITORINFO monitor = {sizeof monitor};
    if (::GetMonitorInfoW(::MonitorFromRect(&area, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        const RECT& work = monitor.rcWork;
        x = std::max<int>(work.left, std::min<int>(x, work.right - width));
        y = std::max<int>(work.top, std::min<int>(y, work.bottom - height));
    }
    ::SetWindowPos(hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A new scene with the settings the controls show, at the preview's present size (the dialog scales with
// the DPI). The desktop picture is taken anew only when the preview is made, before the dialog shows.
void SettingsDialog::Window::RestartPreview() {
    const RECT area = ClientRectOf(::GetDlgItem(hWnd, IDC_PREVIEW));
    form.StartPreview(area.right, area.bottom);
    RepaintPreview();
}

// The preview started again with new settings: its first frame shows at once.
void SettingsDialog::Window::RepaintPreview() {
    ::InvalidateRect(::GetDlgItem(hWnd, IDC_PREVIEW), nullptr, FALSE);
}

void SettingsDialog::Window::NextFrame() {
    HWND hPreview = ::GetDlgItem(hWnd, IDC_PREVIEW);
    const RECT area = ClientRectOf(hPreview);
    const PreviewScene* shown = form.Preview();
    if (shown && (shown->Width() != area.right || shown->Height() != area.bottom))
        RestartPreview();
    PreviewScene* preview = form.Preview();
    if (!preview || !preview->Running())
        return;
    BorrowedDC dc(hPreview);
    if (dc.Handle())
        preview->Step(dc.Handle(), 0, 0);
}

// Where the scene cannot run (files missing), the preview stays a plain black area.
void SettingsDialog::Window::DrawPreview(HDC hDC) {
    const PreviewScene* preview = form.Preview();
    if (preview && preview->Running()) {
        preview->Paint(hDC, 0, 0);
        return;
    }
    const RECT area = ClientRectOf(::GetDlgItem(hWnd, IDC_PREVIEW));
    ::FillRect(hDC, &area, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
}
