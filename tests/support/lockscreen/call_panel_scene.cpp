// The caller screen and panel scenes of the painters' tests.
#include "tests/support/lockscreen/call_panel_scene.h"

#include <algorithm>
#include <string>

#include "library/blit.h"
#include "library/image_loading.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/tahoma_font.h"
#include "library/text_render.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/screens/call_state.h"
#include "lockscreen/screens/call_types.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_graphics.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/lock_state.h"
#include "platform/gdi/gdi.h"

namespace call_panel_scene {
namespace {

// Fills the lock screen's global state (LockState, LockSettings, ClockFace, Panels, ScreenLayout)
// with a call or a notification panel, without a real call or message. Each loader sets the
// settings and state, builds the surfaces, calls ComputeLayout and then corrects single positions,
// an order that matters because later steps use the sizes of earlier surfaces. The matching Clear
// function releases the surfaces and returns the screen state to Screen_Locked. The skin and the
// basic layout must be loaded beforehand, since the loaders read SkinImages and ScreenLayout
// without filling them first.
constexpr COLORREF kWhite = RGB(255, 255, 255);
// The call borrows these clock cells, so the digits in them are lost until the clock is loaded
// again.
constexpr int kNameCell = 0, kNumberCell = 1, kPropertyCell = 2, kFrameCell = 3;

Display* Screen() { return &LockState.LockDisplay; }
int32_t S(int32_t n) { return ScalePixels(n); }

bool LoadGfx(Surface* s, const char16_t* name) {
  std::u16string path = std::u16string(u"\\Program Files\\Kelo\\gfx\\") + name;
  return LoadSurface(s, Screen(), path.c_str(), SCALE_NATURAL, 0, 0, 0);
}

// Releasing and then zeroing leaves width and height at 0, which the layout code below reads as
// "nothing here", as with the number's label.
void Empty(Surface& s) {
  ReleaseSurface(&s, true);
  s = Surface{};
}

void Text(Surface* s, HFONT font, const char16_t* text, UINT format, int32_t width, int32_t height) {
  RenderTextFont(s, Screen(), font, kWhite, text, format, width, height, 0, 0, 0, 0);
}

}  // namespace

void LoadCallerScene(const CallerScene& scene, const std::u16string& pictureFile) {
  LockSettings.CallerID = scene.callerId;
  LockSettings.Slide2Answer = scene.slide2Answer;
  LockSettings.Slide2End = scene.slide2End;
  LoadLangTexts();  // the caller slider's texts for these settings
  LockState.CallType = scene.callType;
  LockState.ScreenState = scene.callType == kCallOutgoing ? Screen_OutgoingCall : Screen_IncomingCall;
  const int32_t w = ScreenLayout.screenWidth, h = ScreenLayout.screenHeight;
  // The caller's texts and frame take the clock's first cells.
  for (int cell : {kNameCell, kNumberCell, kPropertyCell, kFrameCell}) Empty(ClockFace.cells[cell]);

  // The contact's picture fitted as the layout shows it: the screen, a 60-unit thumbnail or
  // half the screen in a white frame 4 units wide.
  LockState.CallerHasPicture = 0;
  if (scene.picture) {
    // Layout 2 fits the picture into a 60-unit square, layout 3 into half the screen each way, and
    // the others into the whole screen.
    const int32_t boxW = scene.callerId == 2 ? S(60) : scene.callerId == 3 ? w / 2 : w;
    const int32_t boxH = scene.callerId == 2 ? S(60) : scene.callerId == 3 ? h / 2 : h;
    LockState.CallerHasPicture = LoadSurface(&Panels.CallerPicture, Screen(), pictureFile.c_str(), SCALE_FIT, boxW,
                                             boxH, 0) ? 1 : 0;
    // S(8) more each way makes the 4-unit border on both sides. It is taken from the fitted
    // picture, not the box, so the frame follows the picture's real shape.
    if (scene.callerId == 3)
      CreateFilledSurface(&ClockFace.cells[kFrameCell], Screen(), Panels.CallerPicture.width + S(8),
                          Panels.CallerPicture.height + S(8), 0xFF, 0, 0);
  }

  // The name (wrapped, centred in the full-screen and framed layouts), the number and its label.
  HFONT font = CreateTahomaFont(S(20), 600);
  const bool centred = scene.callerId == 1 || scene.callerId == 3;
  // Only the thumbnail layout gives up width for the picture. With S(n) equal to n, a 240 wide
  // screen and a 60 wide picture, the name gets 240 - (60 + 15) = 165.
  const int32_t nameWidth = centred || !LockState.CallerHasPicture ? w : w - (Panels.CallerPicture.width + S(15));
  Text(&ClockFace.cells[kNameCell], font, u"Ada Lindqvist", centred ? DT_CENTER | DT_WORDBREAK : DT_WORDBREAK,
       nameWidth, h);
  Text(&ClockFace.cells[kNumberCell], font,
       scene.callType == kCallOutgoing ? u"dialing 070-123 4567" : u"070-123 4567", DT_SINGLELINE, 0, 0);
  // An outgoing call has no label; its cell stays empty, and the centring further down is skipped.
  if (scene.callType != kCallOutgoing) Text(&ClockFace.cells[kPropertyCell], font, u"Mobile", DT_SINGLELINE, 0, 0);
  DeleteObject(font);

  // The caller's top curtain and the bottom curtain (higher for a waiting call).
  int32_t curtain = S(20) + ClockFace.cells[kNameCell].height + ClockFace.cells[kNumberCell].height;
  // The thumbnail is up to S(60) high, so the curtain must be at least S(68) even when the texts
  // are short.
  if (scene.callerId == 2) curtain = std::max(curtain, S(68));
  // Comes after the name and number are drawn, because their heights make up the curtain's.
  ScaleSurface(&Panels.CallerTopCurtain, Screen(), &SkinImages.topbar, 1, curtain, 0, 0);
  SizeBottomCurtain(scene.callType == kCallWaiting ? 160 : 60);

  // The buttons and the knob of the call's kind.
  if (scene.callType == kCallOutgoing) {
    LoadGfx(&Panels.WideButton, u"buttonD.png");
    Panels.WideButtonHalfWidth = Panels.WideButton.width / 2;
  } else if (scene.callType == kCallWaiting) {
    LoadGfx(&Panels.WideButton, u"buttonR.png");
    Panels.WideButtonHalfWidth = Panels.WideButton.width / 2;
    LoadGfx(&Panels.CallerButtons, u"buttonL.png");
    // The picture holds two cells side by side, so one cell is half its width.
    Panels.CallerButtonCellWidth = Panels.CallerButtons.width / 2;
    HFONT labels = CreateTahomaFont(S(18), 700);
    Text(&Panels.CallerIgnoreLabel, labels, u"Ignore", DT_SINGLELINE, 0, 0);
    Text(&Panels.CallerHoldLabel, labels, u"Hold Call + Answer", DT_SINGLELINE, 0, 0);
    Text(&Panels.CallerEndLabel, labels, u"End Call + Answer", DT_SINGLELINE, 0, 0);
    DeleteObject(labels);
  } else {
    LoadGfx(&Panels.CallerButtons, u"buttons.png");
    // Four cells here: a 400 wide picture gives cells of 100.
    Panels.CallerButtonCellWidth = Panels.CallerButtons.width / 4;
    // The two-way slider has its own knob picture. knobWidth has to be taken again from it, as
    // half the width, or the knob would keep the old picture's cell size.
    if (IsSlideToAnswer() && LockSettings.Slide2End) {
      LoadGfx(&SkinImages.arrows, u"qxearrows.png");
      SkinImages.knobWidth = SkinImages.arrows.width / 2;
    }
  }
  RenderText(&Panels.SmallClockSurface, Screen(), S(13), 700, kWhite, u"12:34", DT_SINGLELINE, 0, 0, 0, 0, 0, 0);

  ComputeLayout();  // with the caller's lines and picture placed
  // The number and its label centred together, as the label's arrival places them.
  const Surface& number = ClockFace.cells[kNumberCell];
  const Surface& label = ClockFace.cells[kPropertyCell];
  // Centres number, gap and label as one line: with w 480, number 200, gap 10 and label 80, x is
  // (480 - 200 - 10 - 80) / 2 = 95. It has to follow ComputeLayout, so that the layout can't
  // replace it.
  if (label.width > 0) ScreenLayout.callerNumberX = (w - number.width - S(5) - label.width) / 2;
  // A waiting call's curtain starts S(100) higher, matching the 160 against 60 passed to
  // SizeBottomCurtain.
  ScreenLayout.callerBottomCurtainY =
      ScreenLayout.bottomAreaTop - (scene.callType == kCallWaiting ? S(100) : 0);
  Touch.AnswerHeld = Touch.IgnoreHeld = Touch.EndHeld = 0;
}

// Releases what LoadCallerScene built and zeroes the cell widths derived from it. LockSettings
// keeps the scene's values, so a test that needs others sets them itself.
void ClearCallerScene() {
  for (Surface* s : {&Panels.CallerPicture, &Panels.CallerTopCurtain, &Panels.CallerButtons, &Panels.WideButton,
                     &Panels.CallerIgnoreLabel, &Panels.CallerHoldLabel, &Panels.CallerEndLabel,
                     &Panels.SmallClockSurface, &ClockFace.cells[kNameCell], &ClockFace.cells[kNumberCell],
                     &ClockFace.cells[kPropertyCell], &ClockFace.cells[kFrameCell]})
    Empty(*s);
  Panels.CallerButtonCellWidth = Panels.WideButtonHalfWidth = 0;
  LockState.CallType = 0;
  LockState.CallerHasPicture = 0;
  LockState.ScreenState = Screen_Locked;
}

void LoadPanelScene(PanelKind kind) {
  struct Kind {
    BYTE state, action;
    int noticeCell;  // -1: the busy-SMS buttons
    const char16_t* text;
  };
  // Indexed by PanelKind, so the rows must keep the enum's order.
  const Kind kinds[] = {
      {Screen_Reminder, Action_Reminders, 7, u"10:30 Dentist\r\n(Main Street 4)"},
      {Screen_Message, Action_Message, 2, u"Ada Lindqvist\r\nSee you at eight?"},
      {Screen_Tasks, Action_Tasks, 8, u"Buy bread\r\nCall the garage"},
      {Screen_MissedCalls, Action_CallHistory, 0, u"Ada Lindqvist 09:12\r\n+46 70 123 45 67 08:55"},
      {Screen_BusySmsLocked, Action_Unlock, -1, u"Send a busy SMS?"},
  };
  const Kind& k = kinds[static_cast<int>(kind)];
  LoadGfx(&Panels.PanelBox, u"ptbox.png");
  // The panel's text drawn into its box, as the loaders draw their texts.
  Surface text{};
  HFONT font = CreateTahomaFont(S(14), k.noticeCell < 0 ? 700 : 400);
  // The text is S(16) narrower than the box and is blitted at x = S(8), which leaves an equal
  // margin on both sides.
  RenderTextFont(&text, Screen(), font, kWhite, k.text, DT_CENTER | DT_WORDBREAK, Panels.PanelBox.width - S(16),
                 Panels.PanelBox.height, 0, 0, 0, 0);
  DeleteObject(font);
  BlitSurfaceToSurface(&Panels.PanelBox, Screen(), &text, S(8), S(10), BLEND_KEYED, 32);
  // The text's pixels are part of PanelBox by now, so the temporary surface can go.
  ReleaseSurface(&text, true);
  if (k.noticeCell < 0) {
    LockSettings.CallerID = 1;
    LockSettings.SendBusySMS = 1;
    LoadLangTexts();  // the Send and Cancel labels
    LoadGfx(&Panels.PanelButtons, u"ptbutton.png");
    Panels.PanelButtonCellWidth = Panels.PanelButtons.width / 2;
    // Both buttons together are as wide as the picture; what is left of the box makes three equal
    // gaps. A 300 wide box with 240 of buttons gives 20 before, between and after them.
    Panels.PanelButtonGap = (Panels.PanelBox.width - Panels.PanelButtons.width) / 3;
  } else {
    // The left edge of the icon's cell in its strip: cell 7 with cells 40 wide starts at 280.
    Panels.PanelIconCellX = k.noticeCell * SkinImages.noticeCellWidth;
  }
  LockState.ScreenState = k.state;
  LockState.SliderAction = k.action;
  ComputeLayout();
  if (k.noticeCell < 0) {  // the offer stands in the middle of the screen
    // Set after ComputeLayout so that this value stands: a 200 high box on an 800 high screen goes
    // to y = 300.
    ScreenLayout.noticePanelY = (ScreenLayout.screenHeight - Panels.PanelBox.height) / 2;
  }
  Panels.PanelOpacity = 32;
  Touch.AnswerHeld = Touch.IgnoreHeld = 0;
}

// Also puts the slider action back to Action_Unlock, since LoadPanelScene set it to the panel's
// own.
void ClearPanelScene() {
  for (Surface* s : {&Panels.PanelBox, &Panels.PanelButtons}) Empty(*s);
  Panels.PanelButtonCellWidth = Panels.PanelButtonGap = Panels.PanelIconCellX = 0;
  Panels.PanelOpacity = 0;
  LockState.ScreenState = Screen_Locked;
  LockState.SliderAction = Action_Unlock;
}

}  // namespace call_panel_scene
