/*
 * Accepts file drops over the job list and passes their paths to the main window. DragEnter reads
 * the paths once and keeps the verdict in acceptable_; DragOver and Drop combine that flag with
 * the pointer position instead of reading the data at each move. The shell's drag-image helper is
 * told of each step with the same effect, and everything works without it.
 */
#include "app/main_window/drop_target.h"

#include "app/main_window/main_window.h"
#include "core/rows/add_items.h"
#include "core/rows/extension_lists.h"
#include "platform/text.h"

#include <shellapi.h>
#include <shlguid.h>

namespace quillon::app {

DropTarget::DropTarget(MainWindow& window, HWND jobList) : window_(window), jobList_(jobList)
{
    // On failure helper_ stays null, which each later use tests for.
    CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER, IID_IDropTargetHelper,
                     reinterpret_cast<void**>(&helper_));
}

DropTarget::~DropTarget()
{
    if (helper_)
        helper_->Release();
}

HRESULT DropTarget::QueryInterface(REFIID riid, void** object)
{
    // No count is raised: AddRef and Release return constants, and the main window's unique_ptr
    // owns the object.
    if (riid == IID_IUnknown || riid == IID_IDropTarget) {
        *object = static_cast<IDropTarget*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

std::vector<std::string> DropTarget::DroppedPaths(IDataObject* data)
{
    std::vector<std::string> paths;
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (!data || FAILED(data->GetData(&format, &medium)))
        return paths;
    auto drop = static_cast<HDROP>(GlobalLock(medium.hGlobal));
    if (drop) {
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            // The length excludes the terminator, which goes into the string's own closing null:
            // "C:\a.zip" has 8 characters and the call is given room for 9.
            std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
            DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
            paths.push_back(platform::toUtf8(path));
        }
        GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    return paths;
}

bool DropTarget::overJobList(POINTL point) const
{
    RECT rect{};
    GetWindowRect(jobList_, &rect);
    // Both are screen coordinates. The right and bottom edges are outside: with left 10 and right
    // 110, x = 109 is over the list and 110 is not.
    return PtInRect(&rect, POINT{point.x, point.y}) != FALSE;
}

HRESULT DropTarget::DragEnter(IDataObject* data, DWORD, POINTL point, DWORD* effect)
{
    acceptable_ = false;
    for (const std::string& path : DroppedPaths(data)) {
        // One droppable path is enough; Drop still hands over the whole set.
        if (IsDroppable(path)) {
            acceptable_ = true;
            break;
        }
    }
    *effect = acceptable_ && overJobList(point) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    if (helper_) {
        POINT at{point.x, point.y};
        helper_->DragEnter(window_.hwnd(), data, &at, *effect);
    }
    return S_OK;
}

HRESULT DropTarget::DragOver(DWORD, POINTL point, DWORD* effect)
{
    *effect = acceptable_ && overJobList(point) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    if (helper_) {
        POINT at{point.x, point.y};
        helper_->DragOver(&at, *effect);
    }
    return S_OK;
}

HRESULT DropTarget::DragLeave()
{
    if (helper_)
        helper_->DragLeave();
    return S_OK;
}

HRESULT DropTarget::Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect)
{
    *effect = acceptable_ && overJobList(point) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    if (helper_) {
        POINT at{point.x, point.y};
        helper_->Drop(data, &at, *effect);
    }
    if (*effect != DROPEFFECT_NONE)
        window_.addPaths(kKeywordDrop, DroppedPaths(data));
    return S_OK;
}

}
