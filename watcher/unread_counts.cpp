// ResetUnreadCounts.
#include "watcher/unread_counts.h"

#include "platform/registry/registry.h"

void ResetUnreadCounts() {
  static const struct {
    HKEY root;
    const char16_t* key;
  } kCounters[] = {
      {HKEY_CURRENT_USER, u"System\\State\\Messages\\VMail\\Total\\Unread"},
      {HKEY_LOCAL_MACHINE, u"System\\State\\Messages\\SMS\\Unread"},
      {HKEY_CURRENT_USER, u"System\\State\\Messages\\SMS\\Unread"},
      {HKEY_CURRENT_USER, u"System\\State\\Messages\\MMS\\Unread"},
      {HKEY_CURRENT_USER, u"System\\State\\Messages\\TotalEmail\\Unread"},
  };
  for (const auto& c : kCounters) RegistrySetDWORD(c.root, c.key, u"Count", 0);
}
