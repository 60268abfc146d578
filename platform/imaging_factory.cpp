// The imaging factory object: reference counting and interface queries.
#include "platform/imaging_factory.h"

#include <atomic>
#include <new>

namespace platform::imaging {
namespace {

// Makes COM objects that offer identity and a lifetime. An object starts with one reference, which
// CreateImagingFactory gives up once its query has added the caller's; the Release that reaches
// zero deletes it. Constructor and destructor keep the count of live objects.
std::atomic<int> g_liveFactories{0};

class ImagingFactory final : public IImagingFactory {
 public:
  ImagingFactory() { ++g_liveFactories; }
  ImagingFactory(const ImagingFactory&) = delete;
  ImagingFactory& operator=(const ImagingFactory&) = delete;

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IImagingFactory || iid == IID_IUnknown) {
      *object = static_cast<IImagingFactory*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    // Kept in a local because refs_ is gone once the object is deleted.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  ~ImagingFactory() { --g_liveFactories; }
  std::atomic<ULONG> refs_{1};
};

}  // namespace

HRESULT CreateImagingFactory(REFIID iid, void** object) {
  auto* factory = new (std::nothrow) ImagingFactory();
  if (!factory) return E_OUTOFMEMORY;
  HRESULT hr = factory->QueryInterface(iid, object);
  // After a failed query this was the only reference, so the object ends here.
  factory->Release();  // the query holds the caller's reference
  return hr;
}

int LiveImagingFactories() { return g_liveFactories.load(); }

}  // namespace platform::imaging
