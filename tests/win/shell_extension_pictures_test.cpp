// The menu pictures in both forms: 32-bit pictures with alpha made from the
// module's icons (Windows 6.0 and later, the form Wine takes), and the
// check-mark bitmaps of older systems, which greys disabled presets. The
// older form is reached through the extension's parts, as no COM client here
// can ask for it.
#include "shell_extension_host.h"

#include "shellext/icon_picture.h"
#include "shellext/menu_items.h"
#include "shellext/menu_pictures.h"

#include <gtest/gtest.h>

namespace quillon::shellext {
namespace {

// For a DIB section bmBits points at the live pixels, which stay owned by the bitmap. The
// structure starts zeroed, so a failed call yields size 0 and a null pointer.
BITMAP bitmapOf(HBITMAP picture)
{
    BITMAP bitmap{};
    GetObjectW(picture, sizeof(bitmap), &bitmap);
    return bitmap;
}

// Alpha of the pixel at x, y counted from the top left.
BYTE alphaAt(HBITMAP picture, int x, int y)
{
    const BITMAP bitmap = bitmapOf(picture);
    const auto* pixels = static_cast<const DWORD*>(bitmap.bmBits);
    // Rows are stored from the bottom up. In a 16 by 16 picture the top-left pixel is at (16 - 1 -
    // 0) * 16 + 0 = 240. Alpha is the highest byte of the 32-bit pixel; at that depth rows need no
    // padding, so the width serves as the row length.
    return static_cast<BYTE>(pixels[(bitmap.bmHeight - 1 - y) * bitmap.bmWidth + x] >> 24);
}

// Keeps the module loaded while pictures are made from it. MenuPictures objects are locals of the
// test bodies, so they are gone before TearDown frees the menu and the module.
class ShellExtensionPictures : public testing::Test {
protected:
    void SetUp() override
    {
        module_ = LoadLibraryW(test::extensionModulePath().c_str());
        ASSERT_NE(module_, nullptr);
        menu_ = CreatePopupMenu();
    }
    void TearDown() override
    {
        DestroyMenu(menu_);
        FreeLibrary(module_);
    }

    // Reads an item by place, not by command id. The mask names the groups of fields that are
    // filled in; the fields outside it stay zero and say nothing about the item.
    MENUITEMINFOW itemAt(UINT position)
    {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STATE | MIIM_CHECKMARKS | MIIM_BITMAP | MIIM_ID;
        EXPECT_TRUE(GetMenuItemInfoW(menu_, position, TRUE, &info));
        return info;
    }

    HMODULE module_ = nullptr;
    HMENU menu_ = nullptr;
};

TEST_F(ShellExtensionPictures, WineCountsAsVersion6WithItemPictures)
{
    EXPECT_EQ(systemMenuStyle(), MenuStyle::Modern);
}

TEST_F(ShellExtensionPictures, IconPicturesAreSmallIconSized32BitWithTransparentCorners)
{
    const MenuPictures pictures(module_, MenuStyle::Modern);
    // Both pictures must pass the same checks, and the comparison after the loop makes sure they
    // are not one bitmap handed out twice.
    for (HBITMAP picture : {pictures.fixedEntries(), pictures.presetEntries()}) {
        ASSERT_NE(picture, nullptr);
        const BITMAP bitmap = bitmapOf(picture);
        EXPECT_EQ(bitmap.bmBitsPixel, 32);
        EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(SM_CXSMICON));
        EXPECT_EQ(bitmap.bmHeight, GetSystemMetrics(SM_CYSMICON));
        EXPECT_EQ(alphaAt(picture, 0, 0), 0);
        EXPECT_EQ(alphaAt(picture, bitmap.bmWidth / 2, bitmap.bmHeight / 2), 0xFF);
    }
    EXPECT_NE(pictures.fixedEntries(), pictures.presetEntries());
}

// A 24-bit icon, red all over, whose mask marks the top-left quarter as
// transparent: it carries no alpha of its own.
HICON iconWithoutAlpha(int size)
{
    HDC screen = GetDC(nullptr);
    HBITMAP color = CreateCompatibleBitmap(screen, size, size);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ previous = SelectObject(dc, color);
    const RECT all{0, 0, size, size};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &all, red);
    DeleteObject(red);
    // The bitmap has to leave the device context before the icon is made from it and before it is
    // deleted.
    SelectObject(dc, previous);
    HBITMAP mask = CreateBitmap(size, size, 1, 1, nullptr);
    previous = SelectObject(dc, mask);
    const RECT quarter{0, 0, size / 2, size / 2};
    // In an icon mask black keeps the colour and white lets the background through. All is painted
    // black first, then the quarter white: at size 16 that is x and y from 0 to 7, since FillRect
    // leaves out the right and bottom edges.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FillRect(dc, &quarter, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(dc, previous);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    // CreateIconIndirect copies both bitmaps, so they are deleted here and the caller only has to
    // destroy the icon.
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
}

TEST_F(ShellExtensionPictures, IconWithoutAlphaTakesItsTransparencyFromTheMask)
{
    const IconPainter painter(module_);
    ASSERT_TRUE(painter.available());
    const int size = GetSystemMetrics(SM_CXSMICON);
    HICON icon = iconWithoutAlpha(size);
    ASSERT_NE(icon, nullptr);

    HBITMAP picture = painter.pictureOf(icon);

    ASSERT_NE(picture, nullptr);
    // At size 16 the three points are (1, 1) inside the transparent quarter, and (14, 1) and (14,
    // 14) outside it. The second catches a mask read upside down, as the quarter would then be at
    // the bottom.
    EXPECT_EQ(alphaAt(picture, 1, 1), 0);
    EXPECT_EQ(alphaAt(picture, size - 2, 1), 0xFF);
    EXPECT_EQ(alphaAt(picture, size - 2, size - 2), 0xFF);
    DeleteObject(picture);
    DestroyIcon(icon);
}

TEST_F(ShellExtensionPictures, ClassicFormCarriesTheBitmapsAsCheckMarksAndGreysDisabledEntries)
{
    const MenuPictures pictures(module_, MenuStyle::Classic);
    ASSERT_NE(pictures.fixedEntries(), nullptr);
    ASSERT_NE(pictures.presetEntries(), nullptr);
    EXPECT_NE(pictures.fixedEntries(), pictures.presetEntries());

    // Both entries go in at place 0, so the one inserted last ends up on top: "Add to Quillon" at
    // 0 and "Films" at 1.
    insertMenuItem(menu_, 0, {L"Films", 104, pictures.presetEntries(), true, nullptr}, MenuStyle::Classic);
    insertMenuItem(menu_, 0, {L"Add to Quillon", 100, pictures.fixedEntries(), false, nullptr}, MenuStyle::Classic);

    const MENUITEMINFOW add = itemAt(0);
    const MENUITEMINFOW preset = itemAt(1);
    EXPECT_EQ(add.wID, 100u);
    EXPECT_EQ(add.hbmpChecked, pictures.fixedEntries());
    // The same bitmap is set for both check states, so the picture shows whether or not the item
    // is checked.
    EXPECT_EQ(add.hbmpUnchecked, pictures.fixedEntries());
    EXPECT_EQ(add.fState & MFS_DISABLED, 0u);
    EXPECT_EQ(preset.hbmpUnchecked, pictures.presetEntries());
    // MFS_DISABLED has more than one bit set, so the masked value is compared with the whole
    // constant and not just with zero.
    EXPECT_EQ(preset.fState & MFS_DISABLED, static_cast<UINT>(MFS_DISABLED));
    EXPECT_EQ(preset.hbmpItem, nullptr);
}

// Passes the same disabled preset as the classic test, to show that the style alone decides: here
// the state stays enabled and the picture moves from the check marks to the item bitmap.
TEST_F(ShellExtensionPictures, ModernFormLeavesADisabledEntryEnabled)
{
    const MenuPictures pictures(module_, MenuStyle::Modern);
    insertMenuItem(menu_, 0, {L"Films", 104, pictures.presetEntries(), true, nullptr}, MenuStyle::Modern);

    const MENUITEMINFOW preset = itemAt(0);
    EXPECT_EQ(preset.fState & MFS_DISABLED, 0u);
    EXPECT_EQ(preset.hbmpItem, pictures.presetEntries());
    EXPECT_EQ(preset.hbmpChecked, nullptr);
}

}
}
