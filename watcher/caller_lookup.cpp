// MatchPhoneNumber, LookupSimName and LookupCallerName.
#include "watcher/caller_lookup.h"

#include "library/caller_values.h"
#include "library/debug_on.h"
#include "library/log_file.h"
#include "platform/kernel/com.h"
#include "platform/kernel/modules.h"
#include "platform/pim/contacts.h"
#include "platform/registry/registry.h"
#include "platform/text/wide_strings.h"
#include "watcher/pim_export_state.h"
#include "watcher/poom_session.h"
#include "watcher/sim_phonebook.h"
#include "watcher/watcher_state.h"

namespace {

// Finds a name for a caller's number and stores it in the registry. LookupCallerName logs on, asks
// the contacts through a function loaded from pimstore.dll, and falls back to the SIM cache only
// when no contact matched. Both ways end in WriteIncomingName; when neither finds a name, the
// value stays untouched.
constexpr size_t kMaxPrefix = 3;

void WriteIncomingName(const WCHAR* name) {
  RegistrySetString(HKEY_CURRENT_USER, kConfigurationKey, kIncomingNameValue, name);
}

// The contact's name, or false when no contact matched (the matching itself may have failed).
bool LookupContactName(IPOutlookApp* app, const WCHAR* caller) {
  HMODULE store = LoadLibraryW(u"pimstore.dll");
  auto find = store ? reinterpret_cast<FindMatchingContactProc>(
                          GetProcAddressW(store, MAKEINTRESOURCEW(PIMSTORE_FIND_MATCHING_CONTACT)))
                    : nullptr;
  IItem* item = nullptr;
  CEPROPID matched = 0;
  const HRESULT hr = find ? find(app, caller, FMCF_FINDPHONE, &item, &matched) : E_FAIL;
  // Success of the call alone is no match: an item and a nonzero matched property are needed too.
  // A missing library or function arrives here as E_FAIL and counts as no match.
  const bool found = SUCCEEDED(hr) && item && matched != 0;
  if (found) {
    void* object = nullptr;
    if (SUCCEEDED(item->QueryInterface(IID_IContact, &object)) && object) {
      auto* contact = static_cast<IContact*>(object);
      BSTR name = nullptr;
      if (SUCCEEDED(contact->get_FileAs(&name)) && name) {
        WriteIncomingName(name);
        if (Watcher.DebugOn) LogPrintf(u"Contact: %s", name);
      }
      // Also reached with a null name, which SysFreeString accepts.
      SysFreeString(name);
      contact->Release();
    }
  }
  // Released before the library is unloaded, since the object's code may live in it.
  if (item) item->Release();
  if (store) FreeLibrary(store);
  return found;
}

}  // namespace

bool MatchPhoneNumber(const WCHAR* sim, const WCHAR* caller) {
  if (!sim || !caller || !*caller) return false;
  if (wcscmp(sim, caller) == 0) return true;
  const size_t s = wcslen(sim), c = wcslen(caller);
  // The length order is tested before the subtraction, which would otherwise wrap. For sim "5551"
  // and caller "+15551" the difference is 2, so the comparison starts at the caller's third
  // character and matches.
  if (c <= s || c - s > kMaxPrefix || s < 2 || c < 2) return false;
  return wcscmp(caller + (c - s), sim) == 0;
}

void LookupSimName(const WCHAR* caller) {
  // The shared pointer keeps this copy alive for the whole loop, even if another cache becomes
  // current meanwhile.
  std::shared_ptr<const SimCache> cache = CurrentSimCache();
  for (int i = 0; i < cache->SimEntryCount; ++i) {
    if (MatchPhoneNumber(cache->SimNumbers[i], caller)) {
      WriteIncomingName(cache->SimNames[i]);
      if (Watcher.DebugOn) LogPrintf(u"SIM: %s", cache->SimNames[i]);
      return;
    }
  }
}

void LookupCallerName(HWND window, const WCHAR* caller) {
  if (FAILED(PoomLogon(window))) return;
  IPOutlookApp* app = PimExport.PoomApp.load();
  if (!app) return;
  if (!LookupContactName(app, caller)) LookupSimName(caller);
}
