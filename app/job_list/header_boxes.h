#pragma once

#include <windows.h>
#include <commctrl.h>

namespace quillon::app {

// The check boxes in the Test and Cleanup column headers: their pictures,
// where they lie and their tooltips. What a click does is the job list's.
class HeaderBoxes {
public:
    HeaderBoxes() = default;
    ~HeaderBoxes();
    HeaderBoxes(const HeaderBoxes&) = delete;
    HeaderBoxes& operator=(const HeaderBoxes&) = delete;

    // Column indexes of the two boxes, -1 for a column not created; the
    // pictures come from the status image list.
    void attach(HWND list, HIMAGELIST pictures, int testColumn, int cleanupColumn);
    // Checked or not, greyed while a run is under way.
    void show(bool testOn, bool cleanupOn, bool running);
    void activateTips(bool on);
    // The tips follow the boxes after a column width changed.
    void moveTips();

    // The column whose box holds the point (header coordinates), or -1.
    int boxAt(POINT point) const;
    // The box of a column in header coordinates; empty for a column without one.
    RECT boxRect(int column) const;
    HWND header() const { return header_; }
    // How far in from an item's left edge the header draws its picture.
    int margin() const;
    // Systems before Vista draw a themed header's pictures further right.
    bool oldThemed() const;

private:
    void setPicture(int column, int picture);
    void addTip(int column, const char* text);

    HWND list_ = nullptr;
    HWND header_ = nullptr;
    HWND tips_ = nullptr;
    int testColumn_ = -1;
    int cleanupColumn_ = -1;
};

}
