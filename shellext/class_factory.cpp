/*
 * Creates QuillonCmh objects on request through COM. A factory starts with one reference, held by
 * its creator, and deletes itself when the last is released. Its own lifetime and each server lock
 * count towards the module's use.
 */
#include "shellext/class_factory.h"

#include "shellext/module_state.h"
#include "shellext/quillon_cmh.h"

#include <new>

namespace quillon::shellext {

ClassFactory::ClassFactory() { moduleAddRef(); }

ClassFactory::~ClassFactory() { moduleRelease(); }

STDMETHODIMP ClassFactory::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) ClassFactory::AddRef() { return ++references_; }

STDMETHODIMP_(ULONG) ClassFactory::Release()
{
    // Kept in a local because no member may be read after the delete.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

STDMETHODIMP ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    auto* object = new (std::nothrow) QuillonCmh(moduleHandle());
    if (!object)
        return E_OUTOFMEMORY;
    const HRESULT result = object->QueryInterface(iid, out);
    // Gives up the reference from creation: after success the caller's remains, after failure the
    // object goes.
    object->Release();
    return result;
}

STDMETHODIMP ClassFactory::LockServer(BOOL lock)
{
    if (lock)
        moduleAddRef();
    else
        moduleRelease();
    return S_OK;
}

}
