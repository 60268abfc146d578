// COM start-up counts per thread and the table of creatable classes.
#include "platform/kernel/com.h"

#include <mutex>
#include <vector>

#include "platform/imaging/imaging_factory.h"
#include "platform/imaging/imaging_types.h"
#include "platform/pim/outlook.h"

namespace platform::com {
namespace {

struct ClassEntry {
  CLSID clsid;
  ClassCreator creator;
};

thread_local int t_initCount = 0;

std::mutex g_classesMutex;
// Allocated on first use and never destroyed, so the table stays usable while the process exits.
// Callers must hold g_classesMutex for as long as they use the reference.
std::vector<ClassEntry>& Classes() {
  static auto* classes = new std::vector<ClassEntry>{
      {CLSID_ImagingFactory, &platform::imaging::CreateImagingFactory},
      {CLSID_Application, &platform::pim::CreateOutlookApp},
  };
  return *classes;
}

ClassCreator FindCreator(const CLSID& clsid) {
  std::lock_guard<std::mutex> g(g_classesMutex);
  for (const ClassEntry& e : Classes())
    if (e.clsid == clsid) return e.creator;
  return nullptr;
}

}  // namespace

void RegisterClassCreator(const CLSID& clsid, ClassCreator creator) {
  std::lock_guard<std::mutex> g(g_classesMutex);
  // An id already present gets its creator replaced in place, so each id keeps one entry and a
  // later registration overrides a built-in one too.
  for (ClassEntry& e : Classes())
    if (e.clsid == clsid) {
      e.creator = creator;
      return;
    }
  Classes().push_back({clsid, creator});
}

}  // namespace platform::com

BSTR SysAllocString(const WCHAR* text) {
  if (!text) return nullptr;
  size_t n = 0;
  while (text[n]) ++n;
  auto* copy = new WCHAR[n + 1];
  for (size_t i = 0; i <= n; ++i) copy[i] = text[i];
  return copy;
}

void SysFreeString(BSTR text) { delete[] text; }

HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit) {
  if (reserved) return E_INVALIDARG;
  // The old count decides: the first call sees 0 and returns S_OK, the second sees 1 and returns
  // S_FALSE.
  return platform::com::t_initCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  // A surplus call leaves the count at 0; a negative count would get past the == 0 test in
  // CoCreateInstance.
  if (platform::com::t_initCount > 0) --platform::com::t_initCount;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (platform::com::t_initCount == 0) return CO_E_NOTINITIALIZED;
  if (outer) return CLASS_E_NOAGGREGATION;
  if (!(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
  // FindCreator drops the mutex before the creator runs, so a creator may call
  // RegisterClassCreator without deadlocking.
  platform::com::ClassCreator creator = platform::com::FindCreator(clsid);
  if (!creator) return REGDB_E_CLASSNOTREG;
  return creator(iid, object);
}
