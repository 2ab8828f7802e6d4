#include "shellext/menu_pictures.h"

#include <uxtheme.h>
#include <versionhelpers.h>

#include <vector>

namespace quillon::shellext {

// The theme library's buffered paint, looked up at run time: without it
// (or without one of its functions) the entries carry no picture.
struct MenuPictures::BufferedPaint {
    decltype(&::BeginBufferedPaint) begin = nullptr;
    decltype(&::EndBufferedPaint) end = nullptr;
    decltype(&::GetBufferedPaintBits) bits = nullptr;

    bool complete() const { return begin && end && bits; }
};

namespace {

constexpr int kIconSize = 16;

// GetProcAddress gives a generic pointer; the cast goes through void(*)()
// as the compiler asks for a deliberate function-type change.
template <class Function>
void lookUp(HMODULE library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// The theme library, loaded with the module's manifest (resource 2) active so
// that it binds to the same components as the module.
HMODULE loadThemeLibrary(HMODULE module)
{
    ACTCTXW context{};
    context.cbSize = sizeof(context);
    context.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.hModule = module;
    context.lpResourceName = ISOLATIONAWARE_MANIFEST_RESOURCE_ID;
    HANDLE activation = CreateActCtxW(&context);
    ULONG_PTR cookie = 0;
    const bool active = activation != INVALID_HANDLE_VALUE && ActivateActCtx(activation, &cookie);
    HMODULE library = LoadLibraryW(L"uxtheme.dll");
    if (active)
        DeactivateActCtx(0, cookie);
    if (activation != INVALID_HANDLE_VALUE)
        ReleaseActCtx(activation);
    return library;
}

BITMAPINFO bottomUp32BitInfo(SIZE size)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

bool anyAlpha(const DWORD* rows, SIZE size, int rowWidth)
{
    for (int y = 0; y < size.cy; ++y, rows += rowWidth) {
        for (int x = 0; x < size.cx; ++x) {
            if (rows[x] & 0xFF000000)
                return true;
        }
    }
    return false;
}

// An icon drawn without alpha takes its transparency from its mask.
void alphaFromMask(HDC dc, HICON icon, DWORD* rows, SIZE size, int rowWidth)
{
    ICONINFO iconInfo{};
    if (!GetIconInfo(icon, &iconInfo))
        return;
    BITMAPINFO info = bottomUp32BitInfo(size);
    std::vector<DWORD> mask(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    if (GetDIBits(dc, iconInfo.hbmMask, 0, size.cy, mask.data(), &info, DIB_RGB_COLORS) == size.cy) {
        const DWORD* maskRow = mask.data();
        for (int y = 0; y < size.cy; ++y, rows += rowWidth, maskRow += size.cx) {
            for (int x = 0; x < size.cx; ++x)
                rows[x] = maskRow[x] ? 0 : (rows[x] | 0xFF000000);
        }
    }
    DeleteObject(iconInfo.hbmMask);
    if (iconInfo.hbmColor)
        DeleteObject(iconInfo.hbmColor);
}

}

MenuStyle systemMenuStyle()
{
    static const MenuStyle style = IsWindowsVistaOrGreater() ? MenuStyle::Modern : MenuStyle::Classic;
    return style;
}

MenuPictures::MenuPictures(HMODULE module, MenuStyle style) : module_(module)
{
    if (style == MenuStyle::Classic)
        loadBitmaps();
    else
        makeFromIcons();
}

MenuPictures::~MenuPictures()
{
    for (const auto& [id, picture] : fromIcons_)
        DeleteObject(picture);
    if (classicFixed_)
        DeleteObject(classicFixed_);
    if (classicPreset_)
        DeleteObject(classicPreset_);
}

void MenuPictures::loadBitmaps()
{
    classicFixed_ = static_cast<HBITMAP>(LoadImageW(module_, MAKEINTRESOURCEW(kFixedEntriesBitmap), IMAGE_BITMAP, 0, 0, 0));
    classicPreset_ = static_cast<HBITMAP>(LoadImageW(module_, MAKEINTRESOURCEW(kPresetEntriesBitmap), IMAGE_BITMAP, 0, 0, 0));
    fixed_ = classicFixed_;
    preset_ = classicPreset_;
}

void MenuPictures::makeFromIcons()
{
    HMODULE theme = loadThemeLibrary(module_);
    if (!theme)
        return;
    BufferedPaint paint;
    lookUp(theme, "BeginBufferedPaint", paint.begin);
    lookUp(theme, "EndBufferedPaint", paint.end);
    lookUp(theme, "GetBufferedPaintBits", paint.bits);
    if (paint.complete()) {
        fixed_ = fromIcon(paint, kFixedEntriesIcon);
        preset_ = fromIcon(paint, kPresetEntriesIcon);
    }
    FreeLibrary(theme);
}

HBITMAP MenuPictures::fromIcon(const BufferedPaint& paint, int iconId)
{
    if (auto cached = fromIcons_.find(iconId); cached != fromIcons_.end())
        return cached->second;
    auto icon = static_cast<HICON>(LoadImageW(module_, MAKEINTRESOURCEW(iconId), IMAGE_ICON, kIconSize, kIconSize, 0));
    if (!icon)
        return nullptr;
    const SIZE size{GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)};
    const RECT area{0, 0, size.cx, size.cy};
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO info = bottomUp32BitInfo(size);
    void* pixels = nullptr;
    HBITMAP picture = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (picture) {
        HGDIOBJ previous = SelectObject(dc, picture);
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        BP_PAINTPARAMS params{};
        params.cbSize = sizeof(params);
        params.dwFlags = BPPF_ERASE;
        params.pBlendFunction = &blend;
        HDC bufferDc = nullptr;
        HPAINTBUFFER buffer = paint.begin(dc, &area, BPBF_DIB, &params, &bufferDc);
        if (buffer) {
            DrawIconEx(bufferDc, 0, 0, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
            RGBQUAD* rows = nullptr;
            int rowWidth = 0;
            if (SUCCEEDED(paint.bits(buffer, &rows, &rowWidth)) &&
                !anyAlpha(reinterpret_cast<DWORD*>(rows), size, rowWidth))
                alphaFromMask(bufferDc, icon, reinterpret_cast<DWORD*>(rows), size, rowWidth);
            paint.end(buffer, TRUE);
        }
        SelectObject(dc, previous);
        fromIcons_[iconId] = picture;
    }
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    DestroyIcon(icon);
    return picture;
}

}
