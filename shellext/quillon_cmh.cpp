/*
 * Serves the shell's context menu in steps that share the object's state. Initialize collects the
 * selection, QueryContextMenu turns it into menu items, and InvokeCommand maps the chosen command
 * to an offset and launches it. The launch uses the program folder and the offset limit stored
 * while the menu was built, so it relies on that earlier call. The object counts its own
 * references and keeps the module in use from construction to destruction.
 */
#include "shellext/quillon_cmh.h"

#include "shellext/extension_settings.h"
#include "shellext/launch.h"
#include "shellext/menu_items.h"
#include "shellext/module_state.h"
#include "shellext/portable/archive_extension.h"
#include "shellext/portable/command_table.h"

#include <shellapi.h>

#include <algorithm>
#include <new>

namespace quillon::shellext {
namespace {

constexpr int kVerbKind = GCS_VERBW;
constexpr int kHelpTextKind = GCS_HELPTEXTW;
constexpr int kValidateKind = GCS_VALIDATEW;
// A narrow verb is converted into a buffer of this many characters.
constexpr int kNarrowVerbLength = MAX_PATH;

// On success the low word tells the shell how far the used identifiers reach; 0 means none.
HRESULT nothingAdded() { return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0); }

// Nothing may be thrown back into the shell: running out of memory ends the
// call with its result code.
template <class Call>
HRESULT guarded(Call call)
{
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

bool isShellFolder(const std::wstring& path)
{
    SHFILEINFOW info{};
    info.dwAttributes = SFGAO_FOLDER;
    return SHGetFileInfoW(path.c_str(), 0, &info, sizeof(info), SHGFI_ATTRIBUTES) && (info.dwAttributes & SFGAO_FOLDER);
}

void copyText(std::wstring_view text, CHAR* buffer, UINT length)
{
    if (length == 0)
        return;
    // The kinds served here are the wide ones, so the buffer holds wchar_t and length counts
    // characters. With length 5, "addtoquillon" is cut to "addt" and the terminator.
    auto* wide = reinterpret_cast<wchar_t*>(buffer);
    const size_t count = std::min<size_t>(text.size(), length - 1);
    text.copy(wide, count);
    wide[count] = L'\0';
}

}

QuillonCmh::QuillonCmh(HMODULE module) : style_(systemMenuStyle()), pictures_(module, style_) { moduleAddRef(); }

QuillonCmh::~QuillonCmh() { moduleRelease(); }

STDMETHODIMP QuillonCmh::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    // IUnknown is answered with the IContextMenu pointer each time, since COM compares these
    // pointers to identify an object.
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IContextMenu))
        *out = static_cast<IContextMenu*>(this);
    else if (IsEqualIID(iid, IID_IShellExtInit))
        *out = static_cast<IShellExtInit*>(this);
    else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) QuillonCmh::AddRef() { return ++references_; }

STDMETHODIMP_(ULONG) QuillonCmh::Release()
{
    // The count is copied first, because the member no longer exists after the delete.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

STDMETHODIMP QuillonCmh::Initialize(PCIDLIST_ABSOLUTE, IDataObject* data, HKEY)
{
    if (!data)
        return E_INVALIDARG;
    // A second initialization starts from an empty selection instead of adding to the old one.
    selection_.clear();
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&format, &medium)))
        return E_FAIL;
    // guarded catches a failed allocation here, so the medium is still released below.
    const HRESULT result = guarded([&] {
        acceptDroppedPaths(static_cast<HDROP>(medium.hGlobal));
        return selection_.empty() ? E_FAIL : S_OK;
    });
    ReleaseStgMedium(&medium);
    return result;
}

// Folders as the shell sees them (compressed folders too; the launch sorts
// those out) and paths with an archive extension, each once, in the shell's
// order. Paths are read whole, however long.
void QuillonCmh::acceptDroppedPaths(HDROP drop)
{
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length, L'\0');
        // length leaves out the terminator, so the call is given one more; that zero lands on the
        // string's own terminator. A path whose second read differs in length is skipped.
        if (length == 0 || DragQueryFileW(drop, i, path.data(), length + 1) != length)
            continue;
        if (!isShellFolder(path) && !hasArchiveExtension(path))
            continue;
        // The comparison is exact, so spellings that differ in letter case count as different
        // paths.
        if (std::find(selection_.begin(), selection_.end(), path) == selection_.end())
            selection_.push_back(std::move(path));
    }
}

STDMETHODIMP QuillonCmh::QueryContextMenu(HMENU menu, UINT index, UINT firstId, UINT lastId, UINT flags)
{
    return guarded([&] { return buildMenu(menu, index, firstId, lastId, flags); });
}

HRESULT QuillonCmh::buildMenu(HMENU menu, UINT index, UINT firstId, UINT lastId, UINT flags)
{
    // The shell wants only the default item here, and this menu has none to offer.
    if (flags & CMF_DEFAULTONLY)
        return nothingAdded();
    if (readSetting(protocol::kWinIntegration) == 0 || (flags & CMF_VERBSONLY) || lastId < firstId + entryCounter_)
        return nothingAdded();
    const bool pictures = readSetting(protocol::kIconsInContext) != 0;
    const bool submenu = readSetting(protocol::kSubmenuInContext) != 0;

    insertSeparator(menu, index);
    HMENU target = submenu ? CreatePopupMenu() : menu;
    // A submenu is filled from 0; otherwise the entries follow the separator just inserted at
    // index.
    UINT position = submenu ? 0 : index + 1;

    // Kept for InvokeCommand, which does not read the folder again.
    programFolder_ = readProgramFolder();
    const int presetCount = readPresetCount();
    entries_ = menuEntries(selection_, readPresets(presetCount));
    // Offsets have gaps where preset keys are missing, so the counter must reach past the highest
    // offset, not just count entries. From 0, with a preset count of 5 but only Preset5 present
    // and no archive entries, it gets 2 + 5 here and 2 more in the loop: 9, which covers offset 8.
    entryCounter_ += static_cast<UINT>(entries_.size() + presetCount);

    for (const MenuEntry& entry : entries_) {
        // The identifier comes from the offset, not the position, so the shell hands back the
        // right command despite gaps.
        MenuItem item{entry.label, firstId + static_cast<UINT>(entry.offset), nullptr, entry.disabled, nullptr};
        if (pictures)
            item.picture = entry.offset >= kFirstPreset ? pictures_.presetEntries() : pictures_.fixedEntries();
        insertMenuItem(target, position++, item, style_);
        ++entryCounter_;
    }

    if (submenu) {
        // Inserting at index pushes the first separator down, and the next insertion does the same
        // to this item, giving separator, Quillon, separator. Once attached, the popup is
        // destroyed along with its parent menu.
        insertMenuItem(menu, index, {L"Quillon", firstId, pictures ? pictures_.fixedEntries() : nullptr, false, target},
                       style_);
        insertSeparator(menu, index);
    } else {
        insertSeparator(menu, position);
    }
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, entryCounter_ + 1);
}

// The command's offset, from a number or a verb given as text; none for a
// verb that names no command.
std::optional<UINT_PTR> QuillonCmh::commandOffset(const CMINVOKECOMMANDINFO& info) const
{
    // A pointer value that fits in 16 bits is the offset itself, not the address of a text.
    if (IS_INTRESOURCE(info.lpVerb))
        return reinterpret_cast<UINT_PTR>(info.lpVerb);
    std::wstring verb;
    const auto& extended = reinterpret_cast<const CMINVOKECOMMANDINFOEX&>(info);
    // The size test must come first: the wide verb lies in the longer structure and may be read
    // only if the caller passed that one.
    if (info.cbSize >= sizeof(CMINVOKECOMMANDINFOEX) && (info.fMask & CMIC_MASK_UNICODE) && extended.lpVerbW) {
        verb = extended.lpVerbW;
    } else {
        wchar_t converted[kNarrowVerbLength] = {};
        // The last element is withheld and stays zero, so the text is terminated even when the
        // verb does not fit.
        MultiByteToWideChar(CP_ACP, 0, info.lpVerb, -1, converted, kNarrowVerbLength - 1);
        verb = converted;
    }
    if (std::optional<int> offset = offsetOfVerb(verb))
        return static_cast<UINT_PTR>(*offset);
    return std::nullopt;
}

STDMETHODIMP QuillonCmh::InvokeCommand(CMINVOKECOMMANDINFO* info)
{
    if (!info || info->cbSize < sizeof(CMINVOKECOMMANDINFO))
        return E_INVALIDARG;
    return guarded([&] {
        const std::optional<UINT_PTR> offset = commandOffset(*info);
        if (!offset || *offset > entryCounter_)
            return E_INVALIDARG;
        // The parent window, if there is one, becomes the owner for whatever the launch displays.
        HWND parent = GetParent(info->hwnd);
        launchQuillon(static_cast<int>(*offset), selection_, programFolder_, parent ? parent : info->hwnd);
        return S_OK;
    });
}

STDMETHODIMP QuillonCmh::GetCommandString(UINT_PTR offset, UINT kind, UINT*, CHAR* buffer, UINT length)
{
    if (kind == kValidateKind)
        return S_OK;
    // Compared at full width before the cast to int, so a huge offset cannot wrap round to a valid
    // one.
    const Command* command = offset < kCommandCount ? commandAt(static_cast<int>(offset)) : nullptr;
    if (!command || (kind != kVerbKind && kind != kHelpTextKind) || !buffer)
        return E_INVALIDARG;
    // The module carries no help texts: the shell gets an empty one.
    copyText(kind == kVerbKind ? command->verb : std::wstring_view{}, buffer, length);
    return S_OK;
}

}
