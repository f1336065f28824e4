// COM-style objects: class and interface identifiers, reference-counted
// interfaces, object creation by class identifier, the interface cast, and
// COM's initialisation for the user-interface thread.
//
// An object is made by the factory registered for its class (the shell link
// registers itself in platform/shell/ShellLink.cpp; a test may register an
// impostor with CoRegisterClassObject, which wins until it is revoked). It
// lives while references to it are held: ComPtr adds one for every copy and
// gives it back when it is reset or goes.
//
// TApplication::Initialize initialises COM for the program; DoneApplication
// runs the units' finalization routines (AddFinalization), the last added
// first, and then uninitialises it.
#pragma once

#include "platform/text/SysUtils.h"

#include <cstdint>
#include <functional>
#include <utility>

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;

constexpr HRESULT S_OK = 0, S_FALSE = 1;
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u), E_POINTER = static_cast<HRESULT>(0x80004003u),
                  E_FAIL = static_cast<HRESULT>(0x80004005u), E_INVALIDARG = static_cast<HRESULT>(0x80070057u),
                  E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu),
                  REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u),
                  CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
// The HRESULT that carries a system error code.
constexpr HRESULT HRESULT_FROM_WIN32(unsigned code) {
    return code == 0 ? S_OK : static_cast<HRESULT>((code & 0xFFFF) | 0x80070000u);
}

struct TGUID {
    std::uint32_t D1;
    std::uint16_t D2;
    std::uint16_t D3;
    std::uint8_t D4[8];
    friend constexpr bool operator==(const TGUID& a, const TGUID& b) {
        if (a.D1 != b.D1 || a.D2 != b.D2 || a.D3 != b.D3) return false;
        for (int i = 0; i < 8; ++i)
            if (a.D4[i] != b.D4[i]) return false;
        return true;
    }
};
using TCLSID = TGUID;

constexpr TGUID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Every interface: asked for another interface of the same object, and
// counting the references held to it. An object goes with its last Release.
class IUnknown {
public:
    static constexpr const TGUID& IID = IID_IUnknown;
    // The object's interface with that identifier, with a reference added;
    // E_NOINTERFACE (and null) when the object has none.
    virtual HRESULT QueryInterface(const TGUID& iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

// A reference to an interface: copying adds a reference, resetting or going
// out of scope gives it back.
template <class I>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    ComPtr(const ComPtr& other) : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ~ComPtr() { reset(); }
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    // Takes over a reference that was already added (what QueryInterface
    // and the factories hand out).
    static ComPtr attach(I* p) {
        ComPtr result;
        result.p_ = p;
        return result;
    }
    void reset() {
        if (I* p = std::exchange(p_, nullptr)) p->Release();
    }
    I* get() const { return p_; }
    I* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    I* p_ = nullptr;
};

// A COM call that failed: the HRESULT and the system's text for it.
class EOleSysError : public Exception {
public:
    EOleSysError(const String& message, HRESULT code);
    HRESULT ErrorCode;
};
// Raises EOleSysError for a failed result; returns a successful one.
HRESULT OleCheck(HRESULT result);

// Initialises COM for the calling thread as a single-threaded apartment.
// Every successful call is matched by one CoUninitialize.
HRESULT CoInitialize(void* reserved);
void CoUninitialize();

constexpr unsigned CLSCTX_INPROC_SERVER = 0x1, CLSCTX_LOCAL_SERVER = 0x4;

// Makes a new object of the class and asks it for the interface:
// CO_E_NOTINITIALIZED before CoInitialize, REGDB_E_CLASSNOTREG for a class
// nobody registered, E_NOINTERFACE when the new object refuses the interface.
HRESULT CoCreateInstance(const TCLSID& clsid, IUnknown* outer, unsigned context, const TGUID& iid, void** object);

// A new object of the class, by its IUnknown; raises EOleSysError on failure.
ComPtr<IUnknown> CreateComObject(const TCLSID& ClassID);

// The object's interface I (the "as" cast); raises EIntfCastError
// "Interface not supported" when the object refuses it.
template <class I>
ComPtr<I> InterfaceCast(const ComPtr<IUnknown>& object) {
    void* result = nullptr;
    if (!object || FAILED(object->QueryInterface(I::IID, &result)) || !result)
        throw EIntfCastError("Interface not supported");
    return ComPtr<I>::attach(static_cast<I*>(result));
}

// Makes a new object of a class, with one reference held for the caller; null
// when it cannot.
using TComFactory = std::function<IUnknown*()>;
// Registers the factory of a class; the latest registration of a class is
// used until it is revoked. Returns the registration's cookie.
unsigned CoRegisterClassObject(const TCLSID& clsid, TComFactory factory);
void CoRevokeClassObject(unsigned cookie);

// Memory that COM calls hand to their caller (item identifier lists).
void* CoTaskMemAlloc(std::size_t size);
void CoTaskMemFree(void* p);

// A routine that releases what a unit holds at the end of the program; run
// by RunFinalizations, the last added first.
void AddFinalization(std::function<void()> routine);
// Runs and forgets the added routines (DoneApplication, before COM goes).
void RunFinalizations();
