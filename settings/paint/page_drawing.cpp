// The page's items drawn kind by kind at the control line of their rows.
#include "settings/paint/page_drawing.h"

#include <algorithm>

#include "library/blit.h"
#include "library/scale_pixels.h"
#include "library/text_render.h"
#include "platform/text/format.h"
#include "settings/layout/page_surfaces.h"
#include "settings/layout/settings_layout.h"
#include "settings/layout/text_colours.h"
#include "settings/pages/item_kind.h"
#include "settings/pages/settings_items.h"
#include "settings/paint/frame_state.h"
#include "settings/skin/settings_skin.h"
#include "settings/store/store_state.h"
#include "settings/texts/common_texts.h"
#include "settings/texts/value_texts.h"
#include "settings/window/settings_state.h"

namespace {

// Draws the current page: the background picture first, then each item's changing parts over it,
// from top to bottom. DrawPageItems keeps a running y, and DrawItem paints one item by its kind
// and returns the height it takes up, which places the next one. The small helpers share one
// vertical reference, the control line, which is the top of a switch centred in its row. A
// disabled item is drawn as usual and then covered with a veil.
int32_t s(int32_t n) { return ScalePixels(n); }
Display* D() { return &SettingsState.SettingsDisplay; }

constexpr uint8_t kVeilMost = 20;
constexpr uint8_t kHighlightMost = 15;
constexpr int32_t kStepperTextHeight = 16;
constexpr int32_t kBold = 700;
// Room for the longest 32-bit number with its sign, a unit such as " s" and the terminator, which
// need 14 units.
constexpr UINT kNumberUnits = 24;

// The numeric stepper's text, rendered at each draw.
Surface StepperText = {};

// The switch picture sets the height of the control line; texts are centred within it, whatever
// their own height.
int32_t ControlH() { return SettingsSkin.Switch.height; }

void Keyed(const Surface& text, int32_t x, int32_t y, uint8_t opacity) {
  BlitSurface(&text, D(), x, y, BLEND_KEYED, opacity);
}

// Half `half` (0 left, 1 right) of a two-frame picture at (x, y).
void DrawHalf(const Surface& picture, int half, int32_t x, int32_t y, uint32_t mode, uint8_t opacity) {
  // Both frames must be equally wide, since the second is found at half the picture's width.
  const int32_t w = picture.width / 2;
  BlitSurface(&picture, D(), x, y, SourceRect{half * w, 0, w, picture.height}, mode, opacity);
}

// Frame 1 of the arrows picture is the active look and frame 0 the off look, the reverse of the
// switch picture in DrawItem.
void DrawStepper(bool active, int32_t x, int32_t y, uint8_t opacity) {
  DrawHalf(SettingsSkin.LargeArrows, active ? 1 : 0, x + SettingsLayout.StepperX, y, BLEND_ALL, opacity);
}

// A value text centred on the active stepper.
void DrawStepperText(const Surface& text, int32_t x, int32_t y, uint8_t opacity) {
  // A 200 wide stepper with an 80 wide text places it 60 from the left arrow's edge. A text wider
  // than the stepper spills over equally on both sides.
  Keyed(text, x + SettingsLayout.StepperX + (SettingsSkin.LargeArrowWidth - text.width) / 2,
        y + (ControlH() - text.height) / 2, opacity);
}

// The sx passed in is the stepper's own left edge, with StepperX already added, not the item's x.
void DrawPressedArrow(const SettingsItem& item, int32_t sx, int32_t y) {
  const Surface& arrows = SettingsSkin.SmallArrows;
  if (item.pressedPart == 1) DrawHalf(arrows, 0, sx, y, SRCCOPY, kOpaque);
  // The plus arrow is aligned to the stepper's right end: widths of 200 and 40 put it at sx + 160.
  if (item.pressedPart == 2)
    DrawHalf(arrows, 1, sx + SettingsSkin.LargeArrowWidth - SettingsSkin.SmallArrowWidth, y, SRCCOPY, kOpaque);
}

// The stepper active with a text, or off without one, then its pressed arrow.
void DrawTextStepper(const SettingsItem& item, const Surface* text, int32_t x, int32_t y, uint8_t opacity) {
  // The pressed arrow has to come last, because it is an opaque copy over the stepper's picture.
  DrawStepper(text != nullptr, x, y, opacity);
  if (text) DrawStepperText(*text, x, y, opacity);
  DrawPressedArrow(item, x + SettingsLayout.StepperX, y);
}

// The number a numeric stepper shows, or false for a value shown as the stepper off.
bool NumberText(const SettingsItem& item, WCHAR* text) {
  // For most kinds 0 means off: the function returns false and leaves the text untouched, so the
  // caller must not render it then.
  const int32_t v = item.value;
  switch (item.kind) {
    case Kind_Seconds:
    case Kind_WholeSeconds:
      if (v == 0) return false;
      _snwprintf(text, kNumberUnits, u"%d s", v);
      return true;
    case Kind_Hundreds:
      if (v == 0) return false;
      // The item holds hundreds, so a value of 5 reads 500.
      _snwprintf(text, kNumberUnits, u"%d", v * 100);
      return true;
    case Kind_Minutes:
      if (v == 0) return false;
      _snwprintf(text, kNumberUnits, u"%d m", v);
      return true;
    case Kind_Speed:
    case Kind_Count:
    case Kind_Days:
      if (v == 0) return false;
      _snwprintf(text, kNumberUnits, u"%d", v);
      return true;
    // A new numeric kind that is not listed above lands here and shows its 0 as a number.
    default:  // the LED, the opacity and the country code show 0 too
      _snwprintf(text, kNumberUnits, u"%d", v);
      return true;
  }
}

void DrawNumberStepper(const SettingsItem& item, int32_t x, int32_t y, uint8_t opacity) {
  WCHAR text[kNumberUnits] = {};
  const bool active = NumberText(item, text);
  DrawStepper(active, x, y, opacity);
  const uint8_t shadow = StoreState.GlowText ? 1 : 0;
  // StepperText is one picture shared by all numeric steppers, so it must be drawn before the next
  // one renders into it. If rendering fails, the stepper stays active without a number.
  if (active && RenderText(&StepperText, D(), s(kStepperTextHeight), kBold, kWhiteText, text, DT_SINGLELINE, 0, 0, 0,
                           kPillBackground, shadow, shadow))
    DrawStepperText(StepperText, x, y, opacity);
  DrawPressedArrow(item, x + SettingsLayout.StepperX, y);
}

// Two or three choices: value 0 the stepper off, 1 the first text, 2 the second, any other
// the last.
void DrawChoiceItem(const SettingsItem& item, int32_t x, int32_t y, const Surface* const* texts, int count,
                    uint8_t opacity) {
  // The row has left the top of the screen completely; nothing of it would show.
  if (y + SettingsSkin.RowHeight < 1) return;
  const int32_t v = item.value;
  // A value above count takes the last text: with count 2, value 1 picks texts[0] and value 5
  // picks texts[1].
  const Surface* text = v == 0 ? nullptr : texts[std::min(v, count) - 1];
  if (v < 0) text = texts[count - 1];
  DrawTextStepper(item, text, x, y, opacity);
}

// The order of the arguments is the meaning of the values: first is shown for 1, second for 2.
void DrawTwoChoiceItem(const SettingsItem& item, int32_t x, int32_t y, ChoicePicture first, ChoicePicture second,
                       uint8_t opacity) {
  const Surface* texts[] = {&CommonTexts.ChoicePictures[first], &CommonTexts.ChoicePictures[second]};
  DrawChoiceItem(item, x, y, texts, 2, opacity);
}

// The text is always passed on, so this stepper never shows its off look, not even for value 0.
void DrawOneTextStepper(const SettingsItem& item, int32_t x, int32_t y, const Surface& text, uint8_t opacity) {
  if (y + SettingsSkin.RowHeight < 1) return;
  DrawTextStepper(item, &text, x, y, opacity);
}

// "On" or "Off" in its white box left of the row's arrow, and the lit row.
void DrawOnOffArrowItem(int row, const SettingsItem& item, int32_t x, int32_t rightEdge, int32_t y, int32_t h,
                        int32_t rowOffset, uint8_t opacity) {
  // Any value other than 0 reads as On, whereas the plain switch in DrawItem wants exactly 1.
  const Surface& text = item.value != 0 ? CommonTexts.OnPicture : CommonTexts.OffPicture;
  // Two arrow widths are kept free at the right: with an edge of 480, an arrow of 10 and a text of
  // 40, the text starts at 420.
  BlitSurface(&text, D(), rightEdge - 2 * SettingsSkin.RowArrow.width - text.width, y + (h - text.height) / 2,
              BLEND_ALL, opacity);
  // The highlight wants the top of the row, so the offset from there to the control line is taken
  // off again.
  DrawRowHighlight(row, x, y - rowOffset, opacity);
}

// A second-row text: centred, or right-aligned s(3) from the edge when it is wider than the
// screen, so that its end shows.
void DrawPathText(const Surface& text, int32_t x, int32_t y, bool alwaysCentred, uint8_t opacity) {
  const int32_t w = SettingsState.ScreenWidth;
  // On a 480 wide screen with s(3) = 3, a 600 wide text starts at -123 and ends at 477. One up to
  // 483 wide is still centred.
  const int32_t tx = !alwaysCentred && text.width > w + s(3) ? x + w - text.width - s(3) : x + (w - text.width) / 2;
  Keyed(text, tx, y + (ControlH() - text.height) / 2, opacity);
}

void DrawCentred(const Surface& text, int32_t x, int32_t y, uint8_t opacity) {
  Keyed(text, x + (SettingsState.ScreenWidth - text.width) / 2, y + (ControlH() - text.height) / 2, opacity);
}

// Numbers count from 1. Null for a number out of range makes DrawTextStepper show the stepper off,
// so an unexpected setting does not read past the pictures.
const Surface* OptionPicture(int32_t number) {
  if (number < 1 || number > kOptionPictureCount) return nullptr;
  return &CommonTexts.OptionPictures[number - 1];
}

const Surface* FormatSampleOf(BYTE kind) {
  switch (kind) {
    case Kind_DateFormat: return &ValueTexts.Samples[Sample_Date];
    case Kind_TimeFormat: return &ValueTexts.Samples[Sample_Time];
    case Kind_AptTimeFormat: return &ValueTexts.Samples[Sample_AppointmentTime];
    case Kind_AptDateFormat: return &ValueTexts.Samples[Sample_AppointmentDate];
    case Kind_Time2Format: return &ValueTexts.Samples[Sample_Time2];
    default: return nullptr;
  }
}

// The default is the unlock program's text, so a new kind with a second row needs its own case or
// it will show that one.
const Surface& SecondRowTextOf(BYTE kind) {
  switch (kind) {
    case Kind_WallpaperPortrait: return ValueTexts.WallpaperText;
    case Kind_WallpaperLandscape: return ValueTexts.WallpaperLText;
    case Kind_ClockFolder: return ValueTexts.ClockFolderText;
    case Kind_PasswordTime: return ValueTexts.PasswordTimeText;
    case Kind_Clock2Folder: return ValueTexts.Clock2FolderText;
    case Kind_LockSound: return ValueTexts.LockSoundText;
    case Kind_UnlockSound: return ValueTexts.UnlockSoundText;
    case Kind_SleepTimer: return ValueTexts.SleepTimerText;
    default: return ValueTexts.UnlockRunText;
  }
}

// One item at the control line y of its first row; returns how far y moves on.
int32_t DrawItem(int row, const SettingsItem& item, int32_t x, int32_t y, uint8_t opacity) {
  const int32_t rowHeight = SettingsSkin.RowHeight, w = SettingsState.ScreenWidth;
  // Distance from the top of a row to its control line: a 50 high row with a 30 high switch gives
  // 10.
  const int32_t rowOffset = (rowHeight - ControlH()) / 2;
  const BYTE kind = item.kind;
  const bool twoRows = IsTwoRowKind(kind);
  // A caption paints nothing here and moves y on by less than a row.
  if (kind == Kind_Caption) return s(20);
  // An item wholly above the screen is skipped but still returns its height, or everything below
  // it would jump. For that, IsTwoRowKind must agree with the heights returned by the cases below.
  // Text lines and buttons are exempt because they take no height of their own and a button is
  // drawn lower than y.
  if (twoRows ? y + 2 * rowHeight < 1 : (kind != Kind_TextLine && kind != Kind_Button && y + rowHeight <= 0))
    return twoRows ? 2 * rowHeight : rowHeight;
  const int32_t second = y + rowHeight;
  switch (kind) {
    case Kind_Switch:
      // Here frame 0 is on, and every value other than 1 shows as off.
      DrawHalf(SettingsSkin.Switch, item.value == 1 ? 0 : 1, x + SettingsLayout.SwitchX, y, BLEND_ALL, opacity);
      return rowHeight;
    case Kind_Seconds: case Kind_Hundreds: case Kind_WholeSeconds: case Kind_Speed: case Kind_Minutes:
    case Kind_Count: case Kind_Days: case Kind_Led: case Kind_Opacity: case Kind_CountryCode:
      DrawNumberStepper(item, x, y, opacity);
      return rowHeight;
    case Kind_CallerScreen: {
      const Surface* texts[] = {&CommonTexts.ChoicePictures[Choice_FullScreen],
                                &CommonTexts.ChoicePictures[Choice_Thumbnail], &CommonTexts.ChoicePictures[Choice_Framed]};
      DrawChoiceItem(item, x, y, texts, 3, opacity);
      return rowHeight;
    }
    case Kind_SlideToAnswer: DrawTwoChoiceItem(item, x, y, Choice_OnlyLocked, Choice_Always, opacity); return rowHeight;
    case Kind_FullBattery: DrawTwoChoiceItem(item, x, y, Choice_Charging, Choice_Always, opacity); return rowHeight;
    case Kind_ActionOnAC: DrawTwoChoiceItem(item, x, y, Choice_Unlock, Choice_Lock, opacity); return rowHeight;
    case Kind_HeadphoneClose: DrawTwoChoiceItem(item, x, y, Choice_Fenu, Choice_FenuBT, opacity); return rowHeight;
    case Kind_TextShadow: DrawTwoChoiceItem(item, x, y, Choice_Normal, Choice_Glow, opacity); return rowHeight;
    case Kind_Tasks: DrawTwoChoiceItem(item, x, y, Choice_Active, Choice_DueToday, opacity); return rowHeight;
    case Kind_Curtain: DrawTwoChoiceItem(item, x, y, Choice_Normal, Choice_Float, opacity); return rowHeight;
    case Kind_DisplayMode: DrawOneTextStepper(item, x, y, ValueTexts.DisplayModeText, opacity); return rowHeight;
    case Kind_Alignment: DrawOneTextStepper(item, x, y, ValueTexts.AlignmentText, opacity); return rowHeight;
    case Kind_PasswordSwitch:
      DrawOnOffArrowItem(row, item, x, x + w, y, ControlH(), rowOffset, opacity);
      return rowHeight;
    case Kind_ExceptionList: DrawRowHighlight(row, x, y - rowOffset, opacity); return rowHeight;
    case Kind_DateFormat: case Kind_TimeFormat: case Kind_AptTimeFormat: case Kind_AptDateFormat:
    case Kind_Time2Format: {
      // The value is an index from 0 while the option pictures count from 1, so value 0 shows
      // option 1.
      DrawTextStepper(item, OptionPicture(item.value + 1), x, y, opacity);
      if (const Surface* sample = FormatSampleOf(kind)) DrawCentred(*sample, x, second, opacity);
      return 2 * rowHeight;
    }
    case Kind_Weather:
      // Here 0 means off and the value is already the option's number, so nothing is added: value
      // 1 shows option 1. With the weather off the second row stays empty but keeps its height.
      DrawTextStepper(item, item.value == 0 ? nullptr : OptionPicture(item.value), x, y, opacity);
      if (item.value != 0) DrawCentred(ValueTexts.WeatherProviderText, x, second, opacity);
      return 2 * rowHeight;
    case Kind_ClockFolder: case Kind_PasswordTime: case Kind_Clock2Folder:
      DrawTextStepper(item, OptionPicture(item.value + 1), x, y, opacity);
      // The second row may begin below the screen's foot while the first still shows; its text is
      // left out then.
      if (second < SettingsState.ScreenHeight)
        DrawPathText(SecondRowTextOf(kind), x, second, kind == Kind_PasswordTime, opacity);
      return 2 * rowHeight;
    case Kind_WallpaperPortrait: case Kind_WallpaperLandscape:
      // Only the first of the two rows lights up, since the highlight is one row high.
      DrawRowHighlight(row, x, y - rowOffset, opacity);
      DrawPathText(SecondRowTextOf(kind), x, second, false, opacity);
      return 2 * rowHeight;
    case Kind_LockSound: case Kind_UnlockSound: case Kind_UnlockProgram:
      DrawOnOffArrowItem(row, item, x, x + w, y, ControlH(), rowOffset, opacity);
      DrawPathText(SecondRowTextOf(kind), x, second, false, opacity);
      return 2 * rowHeight;
    case Kind_SleepTimer:
      DrawOnOffArrowItem(row, item, x, x + w, y, ControlH(), rowOffset, opacity);
      // This text stays centred even when it is wider than the screen, unlike the paths of the
      // sounds and the program.
      DrawPathText(SecondRowTextOf(kind), x, second, true, opacity);
      return 2 * rowHeight;
    case Kind_TextLine:
      // Only a pressed line draws anything, a bar as wide as the link and s(2) high. At y 100 and
      // a scale of 1 it covers 95 to 97.
      if (item.pressedPart) {
        SelectDrawObject(D(), &SettingsSkin.HighlightBrush.header);
        const int32_t left = x + (w - PageSurfaces.LinkWidth) / 2;
        FillRectangle(D(), left, y - s(5), left + PageSurfaces.LinkWidth, y - s(5) + s(2), kOpaque);
      }
      return 0;
    case Kind_Button: {
      const Surface& button = PageSurfaces.ButtonSlot;
      const int32_t half = PageSurfaces.ButtonHalfW;
      // ButtonHalfW is the width of one of the picture's two frames, so the button is centred by
      // it and not by the whole picture.
      const int32_t bx = x + (w - half) / 2, by = y + s(15);
      DrawHalf(button, 0, bx, by, BLEND_KEYED, opacity);
      const Surface& donate = CommonTexts.DonatePicture;
      Keyed(donate, bx + (half - donate.width) / 2, by + (button.height - donate.height) / 2, opacity);
      // The pressed frame goes over the word too, so it has to follow it.
      if (item.pressedPart) DrawHalf(button, 1, bx, by, BLEND_KEYED, opacity);
      return 0;
    }
    // An unknown kind takes no height, so the next item would be drawn on the same row.
    default: return 0;
  }
}

}  // namespace

// Callers pass every row and leave the choice to this function, which returns at once for those
// not lit. The y is the top of the row, not the control line.
void DrawRowHighlight(int row, int32_t x, int32_t y, uint8_t opacity) {
  if (FrameState.HighlightRow != row) return;
  SelectDrawObject(D(), &SettingsSkin.HighlightBrush.header);
  FillRectangle(D(), x + s(6), y, x + SettingsState.ScreenWidth - s(6), y + SettingsSkin.RowHeight,
                std::min(opacity, kHighlightMost));
}

void DrawPageItems(int32_t x, uint8_t opacity) {
  const int page = SettingsItems.currentPage;
  const int32_t scroll = SettingsState.ScrollOffset;
  BlitSurface(&PageSurfaces.PageBackground, D(), x, scroll - SettingsLayout.CentreY, BLEND_ALL, opacity);
  const int32_t left = x + s(6), right = x + SettingsState.ScreenWidth - s(6);
  // With scroll 0, s(40) = 40, 50 high rows and a 30 high switch, the first control line is at 50.
  int32_t y = scroll + s(40) + (SettingsSkin.RowHeight - ControlH()) / 2;
  for (int i = 0; i < SettingsItems.pages[page].itemCount; ++i) {
    const int32_t y0 = y;
    y += DrawItem(i, SettingsItems.items[page][i], x, y, opacity);
    // Checked after drawing, because the veil must lie over the item and needs the height that
    // DrawItem returned.
    if (IsItemDisabled(page, i)) {
      SelectDrawObject(D(), &SettingsSkin.VeilBrush.header);
      // For an item from 50 to 100 at a scale of 1 the veil covers 45 to 94; the next item's veil
      // starts at 95, so the two do not overlap and darken a strip twice.
      FillRectangle(D(), left, y0 - s(5), right, y - s(6), std::min(opacity, kVeilMost));
    }
    // Items further down lie below the screen, so the rest of the page is not visited.
    if (y > SettingsState.ScreenHeight) break;
  }
}
