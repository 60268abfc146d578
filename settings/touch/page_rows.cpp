// The page's row walk.
#include "settings/touch/page_rows.h"

#include "library/scale_pixels.h"
#include "settings/pages/item_kind.h"
#include "settings/skin/settings_skin.h"
#include "settings/window/settings_state.h"

namespace {

// Turns the scroll offset and an item's kind into pixel positions: the first row's top plus the
// advances of the items before it gives any item's top.
constexpr int32_t kFirstRowTop = 45;
constexpr int32_t kCaptionHeight = 20;

}  // namespace

int32_t FirstPageRowTop() { return ScalePixels(kFirstRowTop) + SettingsState.ScrollOffset; }

int32_t PageRowAdvance(BYTE kind) {
  const int32_t row = SettingsSkin.RowHeight;
  if (kind == Kind_Caption) return ScalePixels(kCaptionHeight);
  if ((kind >= 1 && kind <= 21) || kind == 23 || kind == 29) return row;
  if ((kind >= 30 && kind <= 35) || (kind >= 50 && kind <= 55) || (kind >= 61 && kind <= 66)) return 2 * row;
  // An item of any other kind leaves the next one at its own position.
  return 0;
}
