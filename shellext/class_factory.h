#pragma once

#include <windows.h>

#include <atomic>

namespace quillon::shellext {

// Makes QuillonCmh objects for the shell; counts as a user of the module
// while it lives.
class ClassFactory final : public IClassFactory {
public:
    ClassFactory();
    ~ClassFactory();
    ClassFactory(const ClassFactory&) = delete;
    ClassFactory& operator=(const ClassFactory&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    STDMETHODIMP LockServer(BOOL lock) override;

private:
    std::atomic<ULONG> references_{1};
};

}
