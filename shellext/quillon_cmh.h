#pragma once

#include "shellext/menu_pictures.h"
#include "shellext/portable/menu_entries.h"

#include <windows.h>
#include <shlobj.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace quillon::shellext {

// {36149D54-2BCC-4F99-8F57-F3F26F403048}, the one class the module serves.
inline constexpr CLSID kQuillonCmhClassId = {
    0x36149D54, 0x2BCC, 0x4F99, {0x8F, 0x57, 0xF3, 0xF2, 0x6F, 0x40, 0x30, 0x48}};

// The context-menu handler. It lives for one right-click: it accepts the
// selection, offers Quillon's commands and presets, and starts Quillon with
// the chosen one. All calls come on the shell's thread.
class QuillonCmh final : public IShellExtInit, public IContextMenu {
public:
    explicit QuillonCmh(HMODULE module);
    ~QuillonCmh();
    QuillonCmh(const QuillonCmh&) = delete;
    QuillonCmh& operator=(const QuillonCmh&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE folder, IDataObject* data, HKEY programKey) override;

    STDMETHODIMP QueryContextMenu(HMENU menu, UINT index, UINT firstId, UINT lastId, UINT flags) override;
    STDMETHODIMP InvokeCommand(CMINVOKECOMMANDINFO* info) override;
    STDMETHODIMP GetCommandString(UINT_PTR offset, UINT kind, UINT* reserved, CHAR* buffer, UINT length) override;

private:
    HRESULT buildMenu(HMENU menu, UINT index, UINT firstId, UINT lastId, UINT flags);
    void acceptDroppedPaths(HDROP drop);
    std::optional<UINT_PTR> commandOffset(const CMINVOKECOMMANDINFO& info) const;

    std::atomic<ULONG> references_{1};
    MenuStyle style_;
    MenuPictures pictures_;
    std::vector<std::wstring> selection_;
    std::wstring programFolder_;
    std::vector<MenuEntry> entries_;
    // Grows with every entry listed and inserted and with the preset count;
    // it bounds the offsets InvokeCommand accepts.
    UINT entryCounter_ = 0;
};

}
