#pragma once

#include "core/quick_extract_host.h"
#include "core/rar/unrar_callback.h"

namespace quillon {

// The quick-extract window's RAR callback: volumes fill the archive label and
// the delete list, files the file label, blocks the byte counters, errors the
// window's error list (only a corrupt file header while in header-check mode).
class CUnrarCallbackMiniMode : public CUnrarCallback {
public:
    explicit CUnrarCallbackMiniMode(QuickExtractHost& window) : window_(window) {}

    void OnEvent(int code, std::string text1, std::uint32_t low, std::uint32_t high, std::string text2,
        std::uint32_t spare, std::string text3) override;
    int IsAbortRequested() override { return window_.cancelRequested() ? 1 : 0; }
    void SetHeaderCheckMode(bool on) override { headerCheck_ = on; }

private:
    QuickExtractHost& window_;
    bool headerCheck_ = false;
};

}
