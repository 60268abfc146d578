// PoomLogon, PoomLogoff and SubscribeFolderChanges.
#include "watcher/poom_session.h"

#include "platform/kernel/com.h"
#include "watcher/pim_export_state.h"

// Holds the one application object of the store, shared through PimExport. Logging on publishes it
// only after every step has succeeded, subscribing needs it, and logging off takes it back.
PimExportState PimExport;

HRESULT PoomLogon(HWND window) {
  if (PimExport.PoomApp.load()) return S_OK;
  HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (FAILED(hr)) return hr;
  void* created = nullptr;
  hr = CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, &created);
  auto* app = static_cast<IPOutlookApp*>(created);
  if (SUCCEEDED(hr) && app) hr = app->Logon(static_cast<LONG>(HwndToId(window)));
  if (FAILED(hr) || !app) {
    // A failed log-on gives back the object and then COM, in that order, leaving PoomApp null so
    // that a later call can try again.
    if (app) app->Release();
    CoUninitialize();
    return FAILED(hr) ? hr : E_FAIL;
  }
  PimExport.PoomApp = app;
  return S_OK;
}

void PoomLogoff() {
  // The exchange empties the shared pointer before the release, so no later load gets the released
  // object.
  if (IPOutlookApp* app = PimExport.PoomApp.exchange(nullptr)) {
    app->Logoff();
    app->Release();
  }
  CoUninitialize();
}

HRESULT SubscribeFolderChanges(int folder, DWORD value) {
  IPOutlookApp* app = PimExport.PoomApp.load();
  if (!app) return E_FAIL;
  if (value == 0) return E_INVALIDARG;
  IFolder* f = nullptr;
  HRESULT hr = app->GetDefaultFolder(folder, &f);
  if (FAILED(hr) || !f) return FAILED(hr) ? hr : E_FAIL;
  void* itemObject = nullptr;
  // The notification setting is a property of the folder itself, written through its item
  // interface.
  hr = f->QueryInterface(IID_IItem, &itemObject);
  if (SUCCEEDED(hr) && itemObject) {
    auto* item = static_cast<IItem*>(itemObject);
    CEPROPVAL prop{};
    prop.propid = PIMPR_FOLDERNOTIFICATIONS;
    prop.val.ulVal = value;
    hr = item->SetProps(0, 1, &prop);
    item->Release();
  }
  f->Release();
  return hr;
}
