// The notification panels' shared steps.
#include "lockscreen/panels/panel_box.h"

#include "library/blit.h"
#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/text_render.h"
#include "lockscreen/panels/grow_panel_box.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/paint/slider_caption.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "platform/text/format.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
// In unscaled units. Both the font size and the line height are taken from it, so the line limits
// follow when it changes.
constexpr int32_t kFontUnits = 14;

Display* Screen() { return &LockState.LockDisplay; }

}  // namespace

void LoadPanelBox() {
  ReleaseSurface(&Panels.PanelBox, true);
  // One box at a time: a busy-SMS offer still fading out gives its buttons up too, so that
  // the new panel is not drawn as the offer.
  ReleaseSurface(&Panels.PanelButtons, true);
  // These two were worked out from the button picture just released, so they return to 0 with it.
  Panels.PanelButtonCellWidth = 0;
  Panels.PanelButtonGap = 0;
  WCHAR path[MAX_PATH] = {};
  _snwprintf(path, MAX_PATH, u"%s\\gfx\\ptbox.png", LockState.InstallFolder);
  LoadSurface(&Panels.PanelBox, Screen(), path, SCALE_NATURAL, 0, 0, 0);
}

// Needs the box loaded first. Growing the box changes its height and not its width, so a width
// taken before GrowPanel still holds after it.
int32_t PanelTextWidth() { return Panels.PanelBox.width - ScalePixels(16); }

// Turns the line limit into pixels: 2 lines at a scaled size of 28 give a height of 56.
void RenderPanelText(Surface* out, int32_t weight, const WCHAR* text, UINT format, int32_t width, int32_t lines) {
  RenderPanelTextIn(out, weight, text, format, width, lines * ScalePixels(kFontUnits));
}

void RenderPanelTextIn(Surface* out, int32_t weight, const WCHAR* text, UINT format, int32_t width, int32_t height) {
  const bool shadow = LockSettings.TextShadow && ScalePixels(1) > 1;
  RenderText(out, Screen(), ScalePixels(kFontUnits), weight, kWhite, text, format, width, height, 0, 0,
             shadow ? 1 : 0, shadow ? 1 : 0);
}

void DrawIntoPanel(const Surface& text, int32_t x, int32_t y) {
  // An empty text or one that could not be rendered has no pixels to draw, and the box stays as it
  // is.
  if (text.width <= 0 || text.height <= 0) return;
  BlitSurfaceToSurface(&Panels.PanelBox, Screen(), &text, x, y, BLEND_KEYED, 32);
}

// A box that is already high enough is kept, so a short message sits in the picture at its natural
// height. When growing fails the old box also stays, and the texts are drawn into that.
void GrowPanel(int32_t neededHeight) {
  if (Panels.PanelBox.height < neededHeight) GrowPanelBox(&Panels.PanelBox, Screen(), neededHeight);
}

// Comes last in building a panel: the box should have its final height and its texts before it is
// placed and marked as shown.
void OpenPanel(BYTE screenState, BYTE sliderAction, int noticeCell) {
  LayoutNoticePanel();
  LockState.ScreenState = screenState;
  LockState.SliderAction = sliderAction;
  LockState.NotificationPanelShown = 1;
  // Starts the panel nearly transparent; full opacity is 32, as the desktop offer sets it at once.
  Panels.PanelOpacity = 2;
  SetOffLCD(LockSettings.OffLCD, LockSettings.ACOffLCD);
  LockAnimation.glintPassCounter = 1;
  // Turns the cell number into a pixel offset in the icon strip: cell 7 with cells 30 wide starts
  // at 210.
  Panels.PanelIconCellX = noticeCell * SkinImages.noticeCellWidth;
}

// Shared by the message, missed-call and reminder panels, which differ here in nothing but the log
// line.
void UnloadPanel(const WCHAR* logLine) {
  // The line is passed as an argument and not as the format, so a percent sign in it is printed as
  // it is.
  if (LockSettings.DebugOn) LogPrintf(u"%s", logLine);
  ReleaseSurface(&Panels.PanelBox, true);
  RenderSliderCaption(LangTexts.QxUText);
  ResetUnreadHighlights();
}
