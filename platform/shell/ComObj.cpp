// Object creation by class identifier, COM's initialisation and the units'
// finalization routines.
#include "platform/shell/ComObj.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// COM is initialised per thread; objects are made only where it is.
thread_local int initialisations = 0;

// The cookie names one registration, because a class may be registered several times.
struct Registration {
    unsigned cookie;
    TCLSID clsid;
    TComFactory factory;
};

// Being a local static, the list is built on first use, so static initialisers in other source
// files can register classes in any order.
std::vector<Registration>& registrations() {
    static std::vector<Registration> list;
    return list;
}

std::vector<std::function<void()>>& finalizations() {
    static std::vector<std::function<void()>> list;
    return list;
}

String oleErrorText(HRESULT code) {
    String text = SysErrorMessage(static_cast<unsigned>(code));
    if (!text.empty()) return text;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "OLE error %08X", static_cast<unsigned>(code));
    return buffer;
}

}  // namespace

EOleSysError::EOleSysError(const String& message, HRESULT code)
    : Exception(message.empty() ? oleErrorText(code) : message), ErrorCode(code) {}

HRESULT OleCheck(HRESULT result) {
    if (FAILED(result)) throw EOleSysError(String(), result);
    return result;
}

// Calls nest per thread: the first returns S_OK, later ones S_FALSE, which still passes SUCCEEDED.
HRESULT CoInitialize(void*) {
    ++initialisations;
    return initialisations == 1 ? S_OK : S_FALSE;
}

// A surplus call is ignored; a negative count would make a later CoInitialize leave the thread at
// zero and creation refused.
void CoUninitialize() {
    if (initialisations > 0) --initialisations;
}

HRESULT CoCreateInstance(const TCLSID& clsid, IUnknown* outer, unsigned context, const TGUID& iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (initialisations == 0) return CO_E_NOTINITIALIZED;
    if (outer || (context & (CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER)) == 0) return E_INVALIDARG;
    const auto& list = registrations();
    // Searching from the back lets the latest registration win.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!(it->clsid == clsid)) continue;
        IUnknown* made = it->factory();
        if (!made) return E_OUTOFMEMORY;
        HRESULT result = made->QueryInterface(iid, object);
        // Drops the factory's reference. On success the caller keeps the one QueryInterface added;
        // on refusal this lets go of the new object.
        made->Release();
        return result;
    }
    return REGDB_E_CLASSNOTREG;
}

ComPtr<IUnknown> CreateComObject(const TCLSID& ClassID) {
    void* object = nullptr;
    OleCheck(CoCreateInstance(ClassID, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IUnknown, &object));
    return ComPtr<IUnknown>::attach(static_cast<IUnknown*>(object));
}

unsigned CoRegisterClassObject(const TCLSID& clsid, TComFactory factory) {
    static unsigned nextCookie = 1;
    unsigned cookie = nextCookie++;
    registrations().push_back(Registration{cookie, clsid, std::move(factory)});
    return cookie;
}

// An unknown cookie is ignored. Revoking the latest registration of a class brings the one before
// it back into use.
void CoRevokeClassObject(unsigned cookie) {
    auto& list = registrations();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->cookie == cookie) {
            list.erase(it);
            return;
        }
    }
}

// malloc(0) may return null, which a caller would take for lack of memory, so one byte is asked
// for instead.
void* CoTaskMemAlloc(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }
void CoTaskMemFree(void* p) { std::free(p); }

void AddFinalization(std::function<void()> routine) { finalizations().push_back(std::move(routine)); }

// Each routine leaves the list before it runs, so it may add others; those run next.
void RunFinalizations() {
    auto& list = finalizations();
    while (!list.empty()) {
        auto routine = std::move(list.back());
        list.pop_back();
        routine();
    }
}
