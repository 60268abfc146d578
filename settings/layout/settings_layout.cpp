// Computing the screen layout and the scroll metrics.
#include "settings/layout/settings_layout.h"

#include <algorithm>

#include "library/display_angle.h"
#include "library/scale_pixels.h"
#include "settings/skin/settings_skin.h"
#include "settings/texts/common_texts.h"
#include "settings/texts/value_texts.h"
#include "settings/window/settings_state.h"

// Turns the screen size, its orientation and the sizes of skin and text pictures into one shared
// record of positions, and a list's height into scroll limits. ComputeSettingsLayout reads picture
// sizes, so skin and common texts must be loaded before it. The scroll functions in turn read
// BarTop and StatusBarHeight, so the layout must be computed before a list sets its metrics.
// Scroll offsets are 0 or negative.
SettingsLayoutValues SettingsLayout = {};

namespace {

int32_t s(int32_t n) { return ScalePixels(n); }

// The angle is a code, not degrees: 0 and 2 share one pair of axes, 1 and 4 the other.
bool IsUpright(int32_t angle) { return angle == 0 || angle == 2; }
bool IsTurned(int32_t angle) { return angle == 1 || angle == 4; }

// W and H belong to LayoutAngle: a quarter turn exchanges them, a half turn does not.
void FollowDisplayAngle() {
  int32_t angle = GetDisplayAngle();
  int32_t kept = SettingsState.LayoutAngle;
  if (angle == kept) return;
  // Going from 0 to 2 or from 1 to 4 keeps W and H; going from 0 to 1 exchanges them.
  bool sameAxes = (IsUpright(angle) && IsUpright(kept)) || (IsTurned(angle) && IsTurned(kept));
  if (!sameAxes) std::swap(SettingsState.ScreenWidth, SettingsState.ScreenHeight);
  SettingsState.LayoutAngle = angle;
}

// A button of size (w, h) centred in its bottom-bar slot, whose left edge is `left`.
POINT SlotButton(int32_t left, const Surface& button) {
  SettingsLayoutValues& l = SettingsLayout;
  return POINT{left + (l.Slot - button.width) / 2, l.BarTop + (s(40) - button.height) / 2};
}

}  // namespace

const Surface* BottomBarButton(int button) {
  switch (button) {
    case Bottom_Back: return &SettingsSkin.BackButton;
    case Bottom_Save: return &CommonTexts.SavePictures[0];
    case Bottom_Default: return &CommonTexts.DefaultPictures[0];
    default: return &SettingsSkin.ExitButton;
  }
}

int32_t ThumbLengthFor(int32_t scrollLimit) {
  if (scrollLimit >= 0) return 0;
  // With BarTop 440, StatusBarHeight 16 and a limit of -800, V is 424 and the thumb 424 * 424 /
  // 800 = 224. The test above also keeps the division from meeting 0.
  const int64_t v = SettingsLayout.BarTop - SettingsLayout.StatusBarHeight;
  return static_cast<int32_t>(std::min<int64_t>(v * v / -int64_t{scrollLimit}, v));
}

// For content 800 on a screen of 480 with a bottomRoom of 50, ScrollMin is 480 - 800 - 120 - 50 =
// -490 and ScrollLimit -610.
int32_t SetListScrollMetrics(int32_t content, int32_t fitsBelow, int32_t bottomRoom) {
  SettingsLayoutValues& l = SettingsLayout;
  const int32_t h = SettingsState.ScreenHeight;
  if (content < fitsBelow) {
    l.ScrollMin = 0;
    l.ThumbLength = 0;
    return h;
  }
  // A list that only just does not fit on a very short screen still rests at 0 at most.
  l.ScrollMin = std::min(0, h - content - h / 4 - bottomRoom);
  l.OverscrollRoom = h / 4;
  l.ScrollLimit = l.ScrollMin - l.OverscrollRoom;
  l.ThumbLength = ThumbLengthFor(l.ScrollLimit);
  return content;
}

void ComputeSettingsLayout() {
  // Must come first, since it may exchange the W and H read below.
  FollowDisplayAngle();
  SettingsLayoutValues& l = SettingsLayout;
  const SettingsSkinValues& skin = SettingsSkin;
  const int32_t w = SettingsState.ScreenWidth, h = SettingsState.ScreenHeight;
  l.StatusBarHeight = s(16);
  l.CentreX = w / 2;
  l.ListBottom = h - s(50);
  l.CentreY = h / 2;
  l.StatusRight21 = w - s(21);
  l.StatusRight19 = w - s(19);
  l.TickerY = h - s(13);
  l.DialogButtonY = h - s(50) + s(6);
  l.BarTop = h - s(40);
  // The slots reach s(10) past both screen edges: for W 320 at scale 1 they are 85 wide and start
  // at -10, 75, 160 and 245.
  l.Slot = (w + s(20)) / 4;
  const int32_t slotLeft[Bottom_Count] = {-s(10), l.Slot - s(10), 2 * l.Slot - s(10), w + s(10) - l.Slot};
  for (int b = 0; b < Bottom_Count; ++b) l.BottomButtons[b] = SlotButton(slotLeft[b], *BottomBarButton(b));
  l.DialogLeftX = s(30);
  l.DialogRightX = w - skin.ButtonFrameWidth - s(30);
  l.YesText = POINT{s(30) + (skin.ButtonFrameWidth - CommonTexts.YesPicture.width) / 2,
                    l.DialogButtonY + (skin.ButtonHeight - CommonTexts.YesPicture.height) / 2};
  l.NoText = POINT{l.DialogRightX + (skin.ButtonFrameWidth - CommonTexts.NoPicture.width) / 2,
                   l.DialogButtonY + (skin.ButtonHeight - CommonTexts.NoPicture.height) / 2};
  l.ThumbLeft = w - s(5);
  l.ThumbRight = w - s(1);
  l.ThumbLength = ThumbLengthFor(l.ScrollLimit);
  l.SwitchX = w - skin.SwitchFrameWidth - s(12);
  l.StepperX = w - skin.LargeArrowWidth - s(12);
  RenderPathTexts();
}
