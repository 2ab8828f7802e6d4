#pragma once

#include <windows.h>
#include <ole2.h>
#include <shobjidl.h>

#include <string>
#include <vector>

namespace quillon::app {

class MainWindow;

// Files and folders dropped on the job list, with the shell's drag images
// when the system offers them.
class DropTarget : public IDropTarget {
public:
    DropTarget(MainWindow& window, HWND jobList);
    ~DropTarget();
    DropTarget(const DropTarget&) = delete;
    DropTarget& operator=(const DropTarget&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;

    // The paths of a CF_HDROP data object.
    static std::vector<std::string> DroppedPaths(IDataObject* data);

private:
    bool overJobList(POINTL point) const;

    MainWindow& window_;
    HWND jobList_;
    IDropTargetHelper* helper_ = nullptr;
    bool acceptable_ = false;
};

}
