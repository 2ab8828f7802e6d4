#pragma once

#include <windows.h>

#include <map>

namespace quillon::shellext {

class IconPainter;

// How menu items carry their pictures: before Windows 6.0 as check-mark
// bitmaps, from 6.0 on as 32-bit item pictures with alpha.
enum class MenuStyle { Classic, Modern };

// The system's style, found once per process.
MenuStyle systemMenuStyle();

// Resource numbers of the module's pictures.
inline constexpr int kFixedEntriesBitmap = 104;
inline constexpr int kPresetEntriesBitmap = 105;
inline constexpr int kFixedEntriesIcon = 106;
inline constexpr int kPresetEntriesIcon = 109;

// The two pictures of one object's menu: one for the fixed entries, one for
// the presets. They are made once and owned here, as the menu shows them
// while the object lives. A picture that cannot be made is null, and its
// entries show none.
class MenuPictures {
public:
    MenuPictures(HMODULE module, MenuStyle style);
    ~MenuPictures();
    MenuPictures(const MenuPictures&) = delete;
    MenuPictures& operator=(const MenuPictures&) = delete;

    HBITMAP fixedEntries() const { return fixed_; }
    HBITMAP presetEntries() const { return preset_; }

private:
    void loadBitmaps();
    void makeFromIcons();
    HBITMAP fromIcon(const IconPainter& painter, int iconId);

    HMODULE module_;
    HBITMAP fixed_ = nullptr;
    HBITMAP preset_ = nullptr;
    HBITMAP classicFixed_ = nullptr;
    HBITMAP classicPreset_ = nullptr;
    std::map<int, HBITMAP> fromIcons_;
};

}
