/*
 * Runs the modal about dialog from its first set-up to the saving of its position. onInit()
 * measures the template's margins before the old placement is restored, and layOut() uses them
 * again on each WM_SIZE. Colours picked by shuffleNotesColours() reach the notes through
 * WM_CTLCOLORSTATIC, which Windows sends before the control paints. The file-wide openWindow ties
 * the free functions to the dialog: it keeps a second one from opening and lets CloseAboutWindow()
 * end the first.
 */
#include "app/about/about_window.h"

#include "app/res/resource.h"
#include "app/win/saved_placement.h"
#include "app/win/subclass.h"
#include "app/win/web_access.h"
#include "core/about/release_notes.h"
#include "core/update/update_rules.h"
#include "core/update/web_site.h"
#include "platform/text.h"
#include "settings/window_placement.h"

#include <cstdlib>

namespace quillon::app {

namespace {

constexpr int kMinimumWidth = 300;
constexpr int kMinimumHeight = 150;

// Set at the end of onInit() and cleared in WM_DESTROY, so it points to a window on ShowAbout()'s
// stack just while that dialog exists.
AboutWindow* openWindow = nullptr;

COLORREF Colour(const Rgb& rgb)
{
    return RGB(rgb.red, rgb.green, rgb.blue);
}

}

// The controls use the icon, font and brush without owning them, so these handles are freed here,
// after runModal() has returned in ShowAbout().
AboutWindow::~AboutWindow()
{
    if (smallIcon_)
        DestroyIcon(smallIcon_);
    if (titleFont_)
        DeleteObject(titleFont_);
    if (notesBrush_)
        DeleteObject(notesBrush_);
}

bool AboutWindow::onInit()
{
    // Loaded without LR_SHARED, so the icon belongs to this object and needs the DestroyIcon in
    // the destructor.
    smallIcon_ = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APPLICATION_ICON),
                                               IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));

    RECT client{}, notes{};
    GetClientRect(hwnd_, &client);
    GetWindowRect(item(IDC_ABOUT_NOTES), &notes);
    // A RECT is passed as two POINTs, hence the 2; a null source window means the points are in
    // screen coordinates.
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&notes), 2);
    // Right and bottom hold distances rather than positions: with a client 400 wide and the notes
    // ending at 390, right becomes 10.
    notesMargins_ = RECT{notes.left, notes.top, client.right - notes.right, client.bottom - notes.bottom};

    SetWindowTextW(item(IDC_ABOUT_NOTES), platform::toWide(about::ReleaseNotes()).c_str());
    const std::string site = WebAccess::instance().site();
    homePage_.attach(item(IDC_ABOUT_HOMEPAGE), update::HomePageUrl(site));
    mail_.attach(item(IDC_ABOUT_MAIL), update::MailLink(site));
    SetWindowTextW(item(IDC_ABOUT_TITLE), platform::toWide(std::string("Quillon v") + update::kOwnVersion).c_str());
    LOGFONTW look{};
    // Copies the description of the font the template gave the title, so that the bold one differs
    // in weight alone.
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(item(IDC_ABOUT_TITLE), WM_GETFONT, 0, 0)), sizeof(look), &look);
    look.lfWeight = FW_BOLD;
    titleFont_ = CreateFontIndirectW(&look);
    SendMessageW(item(IDC_ABOUT_TITLE), WM_SETFONT, reinterpret_cast<WPARAM>(titleFont_), FALSE);

    // Key presses go to the control with the focus, not to the dialog, so Ctrl+J has to be caught
    // in the notes' own messages.
    RouteMessages<&AboutWindow::onNotesMessage>(item(IDC_ABOUT_NOTES), *this);
    // Must follow the measuring above: a restored size would change the client area while the
    // notes still had their template size, and the margins would come out wrong. The explicit
    // layOut() covers a restore that leaves the size as it was and so brings no WM_SIZE.
    RestorePlacement(hwnd_, settings::windowpos::kAboutWindow);
    layOut();
    openWindow = this;
    // The notes take the focus without the whole text selected.
    SetFocus(item(IDC_ABOUT_NOTES));
    SendMessageW(item(IDC_ABOUT_NOTES), EM_SETSEL, 0, 0);
    return false;
}

// The notes fill the window but for the margins of the template; the size
// grip keeps the lower right corner.
void AboutWindow::layOut()
{
    RECT client{};
    GetClientRect(hwnd_, &client);
    const int grip = GetSystemMetrics(SM_CXVSCROLL);
    // The bottom margin is at least the grip's height, so the notes end above the grip: a margin
    // of 7 with a grip of 17 gives 17.
    const int bottom = std::max<int>(notesMargins_.bottom, grip);
    // With margins of 10 on both sides, a client 500 wide gives notes 480 wide; the clamps keep a
    // very small window from producing a negative size.
    MoveWindow(item(IDC_ABOUT_NOTES), notesMargins_.left, notesMargins_.top,
               std::max<int>(0, client.right - notesMargins_.left - notesMargins_.right),
               std::max<int>(0, client.bottom - notesMargins_.top - bottom), TRUE);
    MoveWindow(item(IDC_ABOUT_GRIP), client.right - grip, client.bottom - grip, grip, grip, TRUE);
}

void AboutWindow::shuffleNotesColours()
{
    // Drawn into separate variables because C++ leaves the order of evaluating function arguments
    // open; this way the first number is b in every build.
    const unsigned b = static_cast<unsigned>(std::rand());
    const unsigned c = static_cast<unsigned>(std::rand());
    const unsigned d = static_cast<unsigned>(std::rand());
    const about::NotesColours colours = about::ShuffledNotesColours(b, c, d);
    // The old brush goes before its handle is overwritten, or each shuffle would leak one.
    if (notesBrush_)
        DeleteObject(notesBrush_);
    notesBackground_ = Colour(colours.background);
    notesBrush_ = CreateSolidBrush(notesBackground_);
    notesText_ = Colour(colours.text);
    // Repainting makes the notes ask for their colours again, which is when the new brush and text
    // colour take effect.
    InvalidateRect(item(IDC_ABOUT_NOTES), nullptr, TRUE);
}

std::optional<LRESULT> AboutWindow::onNotesMessage(HWND, UINT message, WPARAM wParam, LPARAM)
{
    // GetKeyState sets the high bit while a key is down, which makes the SHORT negative.
    if (message == WM_KEYDOWN && wParam == 'J' && GetKeyState(VK_CONTROL) < 0) {
        shuffleNotesColours();
        return 0;
    }
    return std::nullopt;
}

bool AboutWindow::onCommand(int id, int code, HWND control)
{
    if (id == IDCANCEL || id == IDOK) {
        close(id);
        return true;
    }
    // STN_CLICKED is 0, a code other notifications share, so each link compares the control before
    // it takes the click.
    if (code == STN_CLICKED)
        return homePage_.clicked(control) || mail_.clicked(control);
    return false;
}

std::optional<INT_PTR> AboutWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLORSTATIC: {
        const auto control = reinterpret_cast<HWND>(lParam);
        const auto dc = reinterpret_cast<HDC>(wParam);
        if (HBRUSH link = homePage_.colour(control, dc))
            return reinterpret_cast<INT_PTR>(link);
        if (HBRUSH link = mail_.colour(control, dc))
            return reinterpret_cast<INT_PTR>(link);
        // Until the first shuffle there is no brush, and the notes keep their default colours.
        if (control == item(IDC_ABOUT_NOTES) && notesBrush_) {
            SetTextColor(dc, notesText_);
            // The background colour fills behind the letters and the brush fills the rest of the
            // control, so both need the same colour.
            SetBkColor(dc, notesBackground_);
            return reinterpret_cast<INT_PTR>(notesBrush_);
        }
        return std::nullopt;
    }
    case WM_SIZE: layOut(); return 0;
    case WM_GETMINMAXINFO: {
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        limits.ptMinTrackSize = POINT{kMinimumWidth, kMinimumHeight};
        return 0;
    }
    case WM_DESTROY:
        // Saved here because the window still exists during WM_DESTROY and its placement can be
        // read.
        SavePlacement(hwnd_, settings::windowpos::kAboutWindow);
        openWindow = nullptr;
        return std::nullopt;
    default: return std::nullopt;
    }
}

void ShowAbout(HWND owner)
{
    if (openWindow)
        return;
    AboutWindow window;
    window.runModal(owner, IDD_ABOUT);
}

void CloseAboutWindow()
{
    // EndDialog makes the modal loop finish; openWindow is then cleared by WM_DESTROY, not here.
    if (openWindow)
        EndDialog(openWindow->hwnd(), IDCANCEL);
}

}
