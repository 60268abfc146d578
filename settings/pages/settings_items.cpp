// The item tables and the depends-on rule.
#include "settings/pages/settings_items.h"

SettingsItemsValues SettingsItems = {};

SettingsItem& ItemAt(ItemPosition position) { return SettingsItems.items[position.page][position.item]; }

namespace {

// The item that depends-on k names, or null for 0, kNeverEnabled and numbers beyond a page.
const SettingsItem* Master(int page, BYTE dependsOn) {
  if (dependsOn == 0 || dependsOn > kItemsPerPage) return nullptr;
  return &SettingsItems.items[page][dependsOn - 1];
}

}  // namespace

bool IsItemDisabled(int page, int item) {
  if (page < 0 || page >= kPageCount || item < 0 || item >= kItemsPerPage) return true;
  const SettingsItem& it = SettingsItems.items[page][item];
  if (it.dependsOn == kNeverEnabled) return true;
  const SettingsItem* master = Master(page, it.dependsOn);
  if (!master) return false;
  if (master->value == 0) return true;
  const SettingsItem* second = Master(page, master->dependsOn);
  return second && second->value == 0;
}
