#pragma once

#include "core/extraction_host.h"
#include "core/rar/unrar_callback.h"

namespace quillon {

// The main window's RAR callback: volumes and files become information
// lines and cleanup and run-list offers, written blocks become progress of
// the current work item, and errors become report entries of the current row.
// In header-check mode (the pre-scan) only a corrupt file header is recorded,
// and it marks the work item `itemIndex` damaged.
class CUnrarCallbackMain : public CUnrarCallback {
public:
    CUnrarCallbackMain(ExtractionHost& host, bool testMode, int itemIndex = -1);

    void OnEvent(int code, std::string text1, std::uint32_t low, std::uint32_t high, std::string text2,
        std::uint32_t spare, std::string text3) override;
    int IsAbortRequested() override;
    void SetHeaderCheckMode(bool on) override { headerCheck_ = on; }

    // An error reported so far said the archive's data is damaged.
    bool sawDamage() const { return sawDamage_; }

private:
    ExtractionHost& host_;
    const bool testMode_;
    const int itemIndex_;
    bool headerCheck_ = false;
    bool sawDamage_ = false;
};

}
