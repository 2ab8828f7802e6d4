/*
 * Passes the thumbnail buttons, overlay and progress to the taskbar interface that taskbar_ holds.
 * It needs attach for the window and create for the connection; while list() gives null, buttons
 * and overlays are dropped. The last overlay and progress are remembered so that they can be read
 * back.
 */
#include "app/tray/shell_taskbar_list.h"

#include "platform/text.h"

#include <algorithm>

namespace quillon::app {

namespace {

// Bitmap resources of the thumbnail buttons, by image index; pure red is transparent.
constexpr int kThumbBitmaps[] = {129, 132, 131};
constexpr int kThumbSize = 16;

// The order of kThumbBitmaps fixes the image numbers: a button with image 1 shows bitmap 132. The
// list copies the pixels, so each bitmap can be deleted at once.
HIMAGELIST LoadThumbImages()
{
    HIMAGELIST images = ImageList_Create(kThumbSize, kThumbSize, ILC_COLOR24 | ILC_MASK, 3, 0);
    for (int id : kThumbBitmaps) {
        HBITMAP bitmap = static_cast<HBITMAP>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ImageList_AddMasked(images, bitmap, RGB(255, 0, 0));
        if (bitmap)
            DeleteObject(bitmap);
    }
    return images;
}

}

ShellTaskbarList::~ShellTaskbarList()
{
    if (thumbImages_)
        ImageList_Destroy(thumbImages_);
}

bool ShellTaskbarList::create()
{
    taskbar_.connect();
    return taskbar_.connected();
}

void ShellTaskbarList::addThumbButtons(const std::vector<ThumbButton>& buttons)
{
    ITaskbarList3* list = taskbar_.list();
    if (!list)
        return;
    // Loaded on first use and kept for later calls; the destructor frees it.
    if (!thumbImages_)
        thumbImages_ = LoadThumbImages();
    // The images are set before the buttons, whose iBitmap values index them.
    list->ThumbBarSetImageList(window_, thumbImages_);
    std::vector<THUMBBUTTON> thumbs(buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        THUMBBUTTON& thumb = thumbs[i];
        // The mask tells the taskbar which fields of the record are valid.
        thumb.dwMask = static_cast<THUMBBUTTONMASK>(THB_BITMAP | THB_TOOLTIP | THB_FLAGS);
        thumb.iId = static_cast<UINT>(buttons[i].command);
        thumb.iBitmap = static_cast<UINT>(buttons[i].image);
        thumb.dwFlags = THBF_ENABLED;
        const std::wstring tip = platform::toWide(buttons[i].tip);
        // The vector's records start zeroed, so a shortened tip still ends in a terminator.
        std::copy_n(tip.c_str(), std::min(tip.size(), std::size(thumb.szTip) - 1), thumb.szTip);
    }
    list->ThumbBarAddButtons(window_, static_cast<UINT>(thumbs.size()), thumbs.data());
}

void ShellTaskbarList::setOverlay(int icon)
{
    ITaskbarList3* list = taskbar_.list();
    if (!list)
        return;
    HICON picture = nullptr;
    if (icon != 0) {
        picture = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(icon), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
        // A missing picture sets no overlay.
        if (!picture)
            return;
    }
    list->SetOverlayIcon(window_, picture, L"Overlay");
    // The taskbar makes its own copy of the icon, so ours can go right after the call.
    if (picture)
        DestroyIcon(picture);
    // Not reached without an interface or when the picture fails to load, so the value names the
    // last overlay that was passed on.
    lastOverlay_ = icon;
}

void ShellTaskbarList::setProgress(int percent)
{
    taskbar_.show(window_, percent);
    // Recorded whether or not the taskbar is connected, unlike the overlay.
    lastProgress_ = percent;
}

void ShellTaskbarList::clearProgress()
{
    if (ITaskbarList3* list = taskbar_.list())
        list->SetProgressState(window_, TBPF_NOPROGRESS);
    lastProgress_ = -1;
}

}
