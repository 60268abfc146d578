// The reference counting shared by the layer's own COM objects: an object starts with one
// reference and deletes itself when the last one is released. One AddRef and one Release
// serve every interface the object implements.
#pragma once

#include <atomic>

#include "platform/kernel/unknown.h"

namespace platform::com {

template <typename... Interfaces>
class Object : public Interfaces... {
 public:
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  Object() = default;
  virtual ~Object() = default;

 private:
  std::atomic<ULONG> refs_{1};
};

}  // namespace platform::com
