// The system cursors, journalled only.
#include "platform/shell/cursors.h"

#include <atomic>

#include "platform/kernel/errors.h"
#include "platform/link/device_link.h"

namespace {

constexpr uintptr_t kArrow = 32512;
constexpr uintptr_t kWait = 32514;

// The cursor shown, by its system number (0: none); any thread of the program may set it.
std::atomic<uintptr_t> g_shown{0};

const char* CursorName(uintptr_t id) {
  switch (id) {
    case kArrow: return "arrow";
    case kWait: return "wait";
    default: return "none";
  }
}

}  // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  const auto id = reinterpret_cast<uintptr_t>(name);
  if (instance || (id != kArrow && id != kWait)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HCURSOR>(id);
}

HCURSOR SetCursor(HCURSOR cursor) {
  auto id = reinterpret_cast<uintptr_t>(cursor);
  if (id != kArrow && id != kWait) id = 0;
  const uintptr_t before = g_shown.exchange(id);
  platform::link::Tell(wire::JournalNotice{"cursor", CursorName(id)});
  return reinterpret_cast<HCURSOR>(before);
}
