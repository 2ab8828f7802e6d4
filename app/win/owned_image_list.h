#pragma once

#include <windows.h>
#include <commctrl.h>

namespace quillon::app {

// An image list with exactly one owner, destroyed once when the owner goes
// or takes another. The list controls it is handed to share it
// (LVS_SHAREIMAGELISTS) and never destroy it themselves.
class OwnedImageList {
public:
    OwnedImageList() = default;
    ~OwnedImageList() { reset(); }
    OwnedImageList(const OwnedImageList&) = delete;
    OwnedImageList& operator=(const OwnedImageList&) = delete;

    // Takes `images`; the one held before is destroyed, so hand the new one
    // to the controls first.
    void reset(HIMAGELIST images = nullptr)
    {
        if (images_ && images_ != images)
            ImageList_Destroy(images_);
        images_ = images;
    }
    HIMAGELIST get() const { return images_; }

private:
    HIMAGELIST images_ = nullptr;
};

}
