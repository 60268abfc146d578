// The imaging factory holder.
#include "library/imaging_factory.h"

#include <mutex>
#include <new>

#include "platform/kernel/com.h"

namespace {

std::mutex g_holderMutex;
ImagingFactoryHolder* g_holder = nullptr;

}  // namespace

ImagingFactoryHolder* GetImagingFactoryHolder() {
  // Held through test and creation, so threads arriving together on first use get one holder.
  std::lock_guard<std::mutex> g(g_holderMutex);
  if (g_holder) return g_holder;
  // The holder is stored before the factory is attempted, so a failed creation is remembered:
  // later calls return the same holder with its null factory and do not try again.
  g_holder = new (std::nothrow) ImagingFactoryHolder{nullptr};
  if (!g_holder) return nullptr;
  if (SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
    void* factory = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IImagingFactory,
                                   &factory)))
      g_holder->factory = static_cast<IImagingFactory*>(factory);
  }
  return g_holder;
}

IImagingFactory* GetImagingFactory() {
  ImagingFactoryHolder* holder = GetImagingFactoryHolder();
  return holder ? holder->factory : nullptr;
}
