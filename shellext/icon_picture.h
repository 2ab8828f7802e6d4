#pragma once

#include <windows.h>
// After windows.h, which it needs.
#include <uxtheme.h>

namespace quillon::shellext {

// Draws icons into 32-bit pictures with alpha, which menus of Windows 6.0 and
// later show as item pictures. It uses the theme library's buffered paint,
// loaded with the module's manifest (resource 2) active and looked up at run
// time: without the library or one of its functions no picture is made.
class IconPainter {
public:
    explicit IconPainter(HMODULE module);
    ~IconPainter();
    IconPainter(const IconPainter&) = delete;
    IconPainter& operator=(const IconPainter&) = delete;

    bool available() const { return begin_ && end_ && bits_; }

    // A bottom-up picture of the system's small-icon size, or null. An icon
    // drawn without any alpha takes its transparency from its mask.
    HBITMAP pictureOf(HICON icon) const;

private:
    HMODULE theme_ = nullptr;
    decltype(&::BeginBufferedPaint) begin_ = nullptr;
    decltype(&::EndBufferedPaint) end_ = nullptr;
    decltype(&::GetBufferedPaintBits) bits_ = nullptr;
};

}
