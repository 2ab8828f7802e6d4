/*
 * Turns an icon into a bitmap in three steps: draw it into a buffered-paint buffer, repair the
 * alpha there if the drawing left none, and let the end of the buffered paint copy the buffer into
 * a DIB section. The constructor loads the theme library and looks up the functions these steps
 * need; the destructor unloads it. The caller owns the returned bitmap, which does not depend on
 * the painter afterwards.
 */
#include "shellext/icon_picture.h"

#include <vector>

namespace quillon::shellext {
namespace {

// GetProcAddress gives a generic pointer; the cast goes through void(*)()
// as the compiler asks for a deliberate function-type change.
template <class Function>
void lookUp(HMODULE library, const char* name, Function& function)
{
    function = library ? reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)))
                       : nullptr;
}

HMODULE loadThemeLibrary(HMODULE module)
{
    // The manifest is taken from the module itself, not from the host process. If no context can
    // be made or activated, the library is still loaded, just without it.
    ACTCTXW context{};
    context.cbSize = sizeof(context);
    context.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    context.hModule = module;
    context.lpResourceName = ISOLATIONAWARE_MANIFEST_RESOURCE_ID;
    HANDLE activation = CreateActCtxW(&context);
    ULONG_PTR cookie = 0;
    const bool active = activation != INVALID_HANDLE_VALUE && ActivateActCtx(activation, &cookie);
    HMODULE library = LoadLibraryW(L"uxtheme.dll");
    // Activation belongs to the calling thread, so it must end here; otherwise the host's later
    // library loads on this thread would run under this module's manifest.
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
    // A positive height means the lowest row comes first in memory. The BPBF_DIB buffer has the
    // same order, so mask rows and buffer rows can be walked in step.
    info.bmiHeader.biHeight = size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

bool anyAlpha(const DWORD* rows, SIZE size, int rowWidth)
{
    // rowWidth counts pixels, not bytes, and may exceed the picture's width: with 16 pixels in
    // rows of 20, the second row starts at rows[20].
    for (int y = 0; y < size.cy; ++y, rows += rowWidth) {
        for (int x = 0; x < size.cx; ++x) {
            if (rows[x] & 0xFF000000)
                return true;
        }
    }
    return false;
}

// A pixel under a set mask bit becomes transparent, every other one opaque.
void alphaFromMask(HDC dc, HICON icon, DWORD* rows, SIZE size, int rowWidth)
{
    ICONINFO iconInfo{};
    if (!GetIconInfo(icon, &iconInfo))
        return;
    BITMAPINFO info = bottomUp32BitInfo(size);
    std::vector<DWORD> mask(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
    // Read as 32-bit pixels, a set mask bit arrives as white (nonzero) and a clear one as 0, with
    // no row padding.
    if (GetDIBits(dc, iconInfo.hbmMask, 0, size.cy, mask.data(), &info, DIB_RGB_COLORS) == size.cy) {
        const DWORD* maskRow = mask.data();
        for (int y = 0; y < size.cy; ++y, rows += rowWidth, maskRow += size.cx) {
            // A pixel 0x00336699 becomes 0xFF336699 under a clear bit and 0 under a set one.
            for (int x = 0; x < size.cx; ++x)
                rows[x] = maskRow[x] ? 0 : (rows[x] | 0xFF000000);
        }
    }
    // GetIconInfo hands out copies of the bitmaps, which must be deleted here; a monochrome icon
    // has no colour bitmap.
    DeleteObject(iconInfo.hbmMask);
    if (iconInfo.hbmColor)
        DeleteObject(iconInfo.hbmColor);
}

}

IconPainter::IconPainter(HMODULE module) : theme_(loadThemeLibrary(module))
{
    lookUp(theme_, "BeginBufferedPaint", begin_);
    lookUp(theme_, "EndBufferedPaint", end_);
    lookUp(theme_, "GetBufferedPaintBits", bits_);
}

IconPainter::~IconPainter()
{
    if (theme_)
        FreeLibrary(theme_);
}

HBITMAP IconPainter::pictureOf(HICON icon) const
{
    if (!available() || !icon)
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
        // Erasing sets the buffer to zero first, so alpha found later can only come from the
        // drawing.
        params.dwFlags = BPPF_ERASE;
        params.pBlendFunction = &blend;
        HDC bufferDc = nullptr;
        HPAINTBUFFER buffer = begin_(dc, &area, BPBF_DIB, &params, &bufferDc);
        if (buffer) {
            DrawIconEx(bufferDc, 0, 0, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
            RGBQUAD* rows = nullptr;
            int rowWidth = 0;
            // The alpha must be repaired before end_, which copies the buffer into the picture and
            // frees it.
            if (SUCCEEDED(bits_(buffer, &rows, &rowWidth)) &&
                !anyAlpha(reinterpret_cast<DWORD*>(rows), size, rowWidth))
                alphaFromMask(bufferDc, icon, reinterpret_cast<DWORD*>(rows), size, rowWidth);
            end_(buffer, TRUE);
        }
        // The picture has to leave the device context before that is deleted, so that the caller
        // gets a bitmap selected nowhere.
        SelectObject(dc, previous);
    }
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return picture;
}

}
