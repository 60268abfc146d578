// The store's application object and its default folders. The logon window is kept atomically,
// so that the window thread and the appointment thread can use one object.
#include <atomic>

#include "platform/kernel/com_object.h"
#include "platform/link/device_link.h"
#include "platform/pim/store_items.h"

namespace platform::pim {
namespace {

// The folder's own item: its notification property subscribes the logon window.
class Folder final : public com::Object<IFolder, IItem> {
 public:
  // The window is copied in, so a folder keeps the logon window of the moment it was handed out; a
  // later Logon does not reach it.
  Folder(int folder, LONG window) : folder_(folder), window_(window) {}

  // IID_IUnknown is answered through the IFolder base whichever interface is asked, so its pointer
  // stays the same and callers can compare it for identity.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown) {
      *object = static_cast<IFolder*>(this);
    } else if (iid == IID_IItem) {
      *object = static_cast<IItem*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return Object::AddRef(); }
  ULONG Release() override { return Object::Release(); }

  HRESULT get_Items(IPOutlookItemCollection** items) override {
    if (!items) return E_POINTER;
    *items = nullptr;
    // The device is asked again on each call, so a collection starts from the folder's state at
    // that call.
    StoreEntries entries = ListFolder(folder_);
    if (!entries) return E_FAIL;
    *items = NewItemCollection(std::move(entries));
    return S_OK;
  }

  // Each value is a round trip of its own, in order. A failure at the second value returns at once
  // and leaves the first one's subscription in place; a count of 0 succeeds without asking the
  // device.
  HRESULT SetProps(ULONG, WORD count, CEPROPVAL* values) override {
    if (count > 0 && !values) return E_POINTER;
    for (WORD i = 0; i < count; ++i) {
      if (values[i].propid != PIMPR_FOLDERNOTIFICATIONS) return E_INVALIDARG;
      wire::PimSubscribeAnswer answer;
      wire::PimSubscribeRequest request{static_cast<uint32_t>(window_), static_cast<uint32_t>(folder_),
                                        values[i].val.ulVal};
      if (!platform::link::Call(request, &answer) || !answer.ok) return E_FAIL;
    }
    return S_OK;
  }

 private:
  int folder_;
  LONG window_;
};

class OutlookApp final : public com::Object<IPOutlookApp> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid != IID_IUnknown && iid != IID_IPOutlookApp) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    *object = static_cast<IPOutlookApp*>(this);
    return S_OK;
  }

  HRESULT Logon(LONG window) override {
    // Stored before the flag, so that a thread that sees loggedOn_ true in GetDefaultFolder does
    // not read the initial 0 as the window.
    window_ = window;
    loggedOn_ = true;
    return S_OK;
  }
  HRESULT Logoff() override {
    // The exchange tests and clears in one step: of two simultaneous calls after one Logon, one
    // succeeds and the other gets E_FAIL.
    if (!loggedOn_.exchange(false)) return E_FAIL;
    return S_OK;
  }

  HRESULT GetDefaultFolder(int folder, IFolder** result) override {
    if (!result) return E_POINTER;
    *result = nullptr;
    if (!loggedOn_) return E_FAIL;
    if (folder != olFolderCalendar && folder != olFolderTasks) return E_INVALIDARG;
    *result = new Folder(folder, window_);
    return S_OK;
  }

 private:
  std::atomic<bool> loggedOn_{false};
  std::atomic<LONG> window_{0};
};

}  // namespace

HRESULT CreateOutlookApp(REFIID iid, void** object) {
  auto* app = new OutlookApp;
  // A successful query takes the caller's reference; the Release after it gives up the creating
  // one, so a refused interface leaves no object behind.
  HRESULT hr = app->QueryInterface(iid, object);
  app->Release();
  return hr;
}

}  // namespace platform::pim
