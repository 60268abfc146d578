// The caller screen's set-up and tear-down.
#include "lockscreen/screens/caller_screen.h"

#include "library/caller_values.h"
#include "library/debug_on.h"
#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "lockscreen/clock/clock_lines.h"
#include "lockscreen/clock/reload_clock.h"
#include "lockscreen/input/slider_state.h"
#include "lockscreen/input/touch_state.h"
#include "lockscreen/music/music_bar.h"
#include "lockscreen/pad/emergency_dialer.h"
#include "lockscreen/pad/password_pad.h"
#include "lockscreen/paint/lock_animation.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/panels/busy_sms_panel.h"
#include "lockscreen/paint/shadow_text.h"
#include "lockscreen/screens/call_state.h"
#include "lockscreen/screens/call_types.h"
#include "lockscreen/screens/caller_animation.h"
#include "lockscreen/screens/caller_texts.h"
#include "lockscreen/screens/phone_number_format.h"
#include "lockscreen/screens/return_to_normal.h"
#include "lockscreen/screens/screen_slides.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/clock_face.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/skin/screen_layout.h"
#include "lockscreen/skin/skin_graphics.h"
#include "lockscreen/skin/skin_images.h"
#include "lockscreen/window/full_screen.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "lockscreen/window/lock_timers.h"
#include "lockscreen/window/watcher_link.h"
#include "messages/message_numbers.h"
#include "messages/program_names.h"
#include "library/text_render.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"

namespace {

// Runs the caller screen from the start of a call to its end, through state shared in LockState,
// Panels, ClockFace and ScreenLayout. RunCaller clears away the earlier screen and picks
// ShowIncomingCaller or ShowDialingCaller. Both fill in the name, number and picture, render the
// texts and go on to AwakeCallerID, which sizes the curtains, lays out the items and starts the
// entrance. The picture has to come before the texts, whose width depends on it. EndCaller stops
// the timers, releases the surfaces and resets the call's state.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr UINT kSmallClockMs = 1000;
constexpr UINT kBusySmsDesktopMs = 1500;
constexpr int32_t kPictureBox = 60;
constexpr char16_t kPhoneStateKey[] = u"System\\State\\Phone";

int32_t S(int32_t n) { return ScalePixels(n); }
Display* Screen() { return &LockState.LockDisplay; }

// A failed read gives an empty text; clearing it again covers a read that failed after writing
// something.
void ReadConfigText(const char16_t* name, WCHAR* out) {
  out[0] = 0;
  if (FAILED(RegistryGetString(HKEY_CURRENT_USER, kConfigurationKey, name, out, kCallerTextUnits))) out[0] = 0;
}

void ReadPhoneText(const char16_t* name, WCHAR* out) {
  out[0] = 0;
  if (FAILED(RegistryGetString(HKEY_LOCAL_MACHINE, kPhoneStateKey, name, out, kCallerTextUnits))) out[0] = 0;
}

// The first child of the window whose class name begins with `prefix`.
HWND FindChildOfClass(HWND parent, const WCHAR* prefix) {
  const size_t n = wcslen(prefix);
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    WCHAR name[64] = {};
    GetClassNameW(child, name, 64);
    if (wcsncmp(name, prefix, n) == 0) return child;
  }
  return nullptr;
}

// The contact's picture by the number, in the layout's mode and the 60-unit box.
bool LoadContactPictureOf(const WCHAR* number) {
  return LoadContactPicture(&Panels.CallerPicture, Screen(), LockSettings.CallerID, number, S(kPictureBox));
}

// Needed before new texts are rendered: RenderCallerTexts skips an empty name, and the previous
// caller's name would stay in its cell.
void EmptyCallerCells() {
  for (int cell = kCallerNameCell; cell <= kCallerFrameCell; ++cell) ReleaseSurface(&ClockFace.cells[cell], false);
}

// The text of a caller-ID child split at its first CR LF: the name before it, the number
// after it with every further CR LF pair left out.
void SplitCallerIdText(const WCHAR* text, WCHAR* name, WCHAR* number) {
  size_t i = 0, n = 0, m = 0;
  const size_t last = kCallerTextUnits - 1;
  // "Ann\r\n555\r\n123" gives the name "Ann" and the number "555123". A text without CR LF is all
  // name, with an empty number. Units beyond the limit are dropped, but the scan goes on to the
  // separator.
  while (text[i] && !(text[i] == u'\r' && text[i + 1] == u'\n')) {
    if (n < last) name[n++] = text[i];
    ++i;
  }
  name[n] = 0;
  while (text[i]) {
    // The first pair, where the name ended, is still at `i` and is skipped here like the later
    // ones.
    if (text[i] == u'\r' && text[i + 1] == u'\n') {
      i += 2;
      continue;
    }
    if (m < last) number[m++] = text[i];
    ++i;
  }
  number[m] = 0;
}

}  // namespace

void RunCaller(HWND window, BYTE callType) {
  // Set before anything else, because the buttons, the slide decision and the curtain sizes all
  // depend on it.
  LockState.CallType = callType;
  if (LockSettings.DebugOn)
    LogPrintf(u"RunCaller: %d(%0X)", static_cast<int>(callType), HwndToId(window));
  // The pad and the dialer leave for the call (a pending dial request is hung up first; a
  // running emergency call keeps its dialer).
  const bool padOpen = IsPadScreen(LockState.ScreenState);
  if (LockState.ScreenState == Screen_EmergencyDialer && LockState.CallPlaced) HangUpEmergencyCall();
  if (padOpen) ClosePadForCall(true, true);
  All2Normal();
  if (callType == kCallOutgoing) {
    LockState.ScreenState = Screen_OutgoingCall;
    ShowDialingCaller(window);
    return;
  }
  // `padOpen` still tells what was open before the pad was closed above. A call that found a pad
  // open gets no slide-out, and neither does a waiting call.
  if (LockState.LockActive && callType != kCallWaiting && !padOpen) SlideOutScreen(true, true);
  LockState.ScreenState = Screen_IncomingCall;
  ShowIncomingCaller();
}

void ShowIncomingCaller() {
  LoadCallerButtons();
  ReadConfigText(kIncomingNameValue, CallerInfo.name);
  ReadConfigText(kIncomingNumberValue, CallerInfo.number);
  LockState.CallerWithheld = 0;
  EmptyCallerCells();
  const BYTE layout = LockSettings.CallerID;
  if (LoadContactPictureOf(CallerInfo.number)) {
    LockState.CallerHasPicture = 1;
    // The frame is S(8) wider and higher than the picture, so it can be made only once the picture
    // is loaded.
    if (layout == kCallerFramed)
      CreateFilledSurface(&ClockFace.cells[kCallerFrameCell], Screen(), Panels.CallerPicture.width + S(8),
                          Panels.CallerPicture.height + S(8), 0xFF, 0, 0);
  } else {
    if (!IsWithheldNumber(CallerInfo.number)) {
      LoadCallerPicture(layout == kCallerFramed ? u"fnopic.png" : u"nopic.png");
    } else {
      // The language's word replaces the marker only after IsWithheldNumber has tested it; from
      // here on it stands in the number's place.
      wcsncpy(CallerInfo.number, LangTexts.Unknown, kCallerTextUnits - 1);
      LoadCallerPicture(layout == kCallerFramed ? u"funknown.png" : u"unknown.png");
      LockState.CallerWithheld = 1;
    }
    // In the thumbnail layout a fallback counts as a picture too, so RenderCallerTexts keeps its
    // width free beside the name.
    LockState.CallerHasPicture = layout == kCallerThumbnail ? 1 : 0;
  }
  // Formatting waits until the raw number has served the picture lookup and the withheld test.
  // Texts with letters and short numbers of up to three characters stay as they came.
  if (!LockState.CallerWithheld && LooksLikeNumber(CallerInfo.number) && LockSettings.CanonicalFormat)
    FormatPhoneNumber(CallerInfo.number, kCallerTextUnits);
  RenderCallerTexts(CallerInfo.name, CallerInfo.number);
  AwakeCallerID();
  DrawCallerName(CallerInfo.name[0] ? CallerInfo.name : CallerInfo.number);
  if (LockSettings.DebugOn) LogPrintf(u"temp missed:%s,%s", CallerInfo.number, CallerInfo.name);
}

void ShowDialingCaller(HWND phoneWindow) {
  LoadEndButton();
  if (LockSettings.DebugOn) LogPrintf(u"RD %0X", HwndToId(phoneWindow));
  HWND child = FindChildOfClass(phoneWindow, kCallerIdInfoClass);
  if (!child) return;
  WCHAR text[kCallerTextUnits] = {};
  GetWindowTextW(child, text, kCallerTextUnits);
  SplitCallerIdText(text, CallerInfo.name, CallerInfo.number);
  EmptyCallerCells();
  if (LoadContactPictureOf(CallerInfo.number)) {
    LockState.CallerHasPicture = 1;
  } else {
    // An outgoing call gets no fallback picture, and one left from before is released.
    ReleaseSurface(&Panels.CallerPicture, true);
    LockState.CallerHasPicture = 0;
  }
  // "dialing " takes 8 of the 16 extra units, so even a number that fills its buffer fits with its
  // terminator.
  WCHAR line[kCallerTextUnits + 16] = {};
  _snwprintf(line, kCallerTextUnits + 16, u"dialing %s", CallerInfo.number);
  RenderCallerTexts(CallerInfo.name, line);
  RenderText(&Panels.LastCallCallerSurface, Screen(), S(14), FW_BOLD, kWhite, CallerInfo.name, DT_SINGLELINE, 0, 0,
             0, kBlack, 0, 0);
  AwakeCallerID();
}

void AwakeCallerID() {
  if (LockSettings.DebugOn) LogPrintf(u"AwakeCallerID");
  KillAllTimer(0);
  LockAnimation.glintPosition = 0;
  if (LockSettings.TopCurtain) {
    // The text cells must be rendered by now, as their heights make up the curtain's. Before
    // scaling, cells of 22 and 24 give 20 + 46 = 66, which the thumbnail layout raises to 68 to
    // hold its 60-unit picture.
    int32_t height = S(20) + ClockFace.cells[kCallerNameCell].height + ClockFace.cells[kCallerNumberCell].height;
    if (LockSettings.CallerID == kCallerThumbnail && height < S(68)) height = S(68);
    ScaleSurface(&Panels.CallerTopCurtain, Screen(), &SkinImages.topbar, 1, height, 0, 0);
  }
  UpdateSmallTime();
  if (!LockSettings.NoSoftKey) {
    ScreenLayout.callerBottomCurtainY = ScreenLayout.bottomAreaTop;
    if (LockState.CallType == kCallWaiting) {
      SizeBottomCurtain(160);
      // The curtain for call waiting is 160 - 60 = 100 units higher, so its top moves up by as
      // much and its lower edge stays in place.
      ScreenLayout.callerBottomCurtainY -= S(100);
    } else {
      SizeBottomCurtain(60);
    }
  }
  // Comes after the curtain sizes and before StartCallerScreen, whose animation takes the
  // positions set by then as its targets.
  LayoutCallerId();
  SetTimer(LockState.LockWindow, kTimerSmallClock, kSmallClockMs, nullptr);
  ShowWindow(LockState.LockWindow, SW_SHOW);
  SetForegroundWindow(LockState.LockWindow);
  StartCallerScreen();
  // Cleared for each new call, so that EndCaller offers a busy SMS only when one was asked for
  // after this point.
  LockState.BusySmsPending = 0;
}

void StartCallerScreen() {
  HideTopmostWindows();
  Touch.AnswerHeld = Touch.IgnoreHeld = Touch.MutePending = Touch.EndHeld = 0;
  // CallerAnimation does not resume the display itself, unlike EndCallerAnimation, so this has to
  // come first.
  ResumeDisplay(Screen());
  CallerAnimation(true);
  // The animation puts the exact positions and the glint back after its last frame; this redraw
  // brings them to the screen.
  RequestRedraw(0);
  SetScreenTimer();
  Kept.RepeatTicks = 0;
  SetTimer(LockState.LockWindow, kTimerRepeatCaller, kRepeatCallerMs, nullptr);
  EnterFullScreen();
}

void HideTopmostWindows() {
  struct Topmost {
    const WCHAR* className;
    const WCHAR* title;  // null: any title
  };
  // An empty title matches only windows without a title, which keeps titled dialogs out of the
  // search; null accepts any title.
  static const Topmost kWindows[] = {{kMenuWorkerClass, u""}, {kDialogClass, u""}, {kSipButtonClass, nullptr}};
  for (const Topmost& t : kWindows) {
    HWND w = FindWindowW(t.className, t.title);
    // One window is looked up per class; if that one is not topmost, it stays visible and no
    // further one is sought.
    if (!w || !(GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST)) continue;
    if (LockSettings.DebugOn) LogPrintf(u"Hide %s %0X", t.className, HwndToId(w));
    ShowWindow(w, SW_HIDE);
  }
}

void UpdateCallerProperty() {
  WCHAR property[kCallerTextUnits] = {};
  ReadPhoneText(u"Incoming Caller PropName", property);
  if (!property[0]) return;
  if (LockSettings.DebugOn) LogPrintf(u"Incoming Property: %s", property);
  Surface* label = &ClockFace.cells[kCallerPropertyCell];
  if (LockSettings.TextShadow)
    DrawShadowText(label, S(20), 600, kWhite, property, DT_SINGLELINE, 0, 0, 0, kBlack);
  else
    RenderText(label, Screen(), S(20), 600, kWhite, property, DT_SINGLELINE, 0, 0, 0, kBlack, 0, 0);
  // Centres the number and its label as one group with S(5) between them: on a width of 240, a
  // number of 100 and a label of 35 start at (240 - 100 - 5 - 35) / 2 = 50. The number's cell must
  // already be rendered.
  ScreenLayout.callerNumberX =
      (ScreenLayout.screenWidth - ClockFace.cells[kCallerNumberCell].width - S(5) - label->width) / 2;
}

void UpdateCallerFromPhoneState() {
  WCHAR number[kCallerTextUnits] = {}, name[kCallerTextUnits] = {};
  ReadPhoneText(u"Incoming Caller Number", number);
  if (!number[0]) return;
  if (LockSettings.DebugOn) LogPrintf(u"Incoming CallerNo: %s", number);
  ReadPhoneText(u"Incoming Caller Name", name);
  // Up to here only local buffers were filled, so without a number or a name the caller screen
  // stays as it was.
  if (!name[0]) return;
  if (LockSettings.DebugOn) LogPrintf(u"Incoming Caller: %s", name);
  if (LoadContactPictureOf(number))
    LockState.CallerHasPicture = 1;
  else
    LoadCallerPicture(u"nopic.png");
  wcsncpy(CallerInfo.name, name, kCallerTextUnits - 1);
  wcsncpy(CallerInfo.number, number, kCallerTextUnits - 1);
  EmptyCallerCells();
  RenderCallerTexts(name, number);
  LayoutCallerId();
  DrawCallerName(name);
  // Runs last because it centres by the width of the number cell rendered above.
  UpdateCallerProperty();
}

bool UpdateLastCallTime(HWND phoneWindow) {
  HWND child = FindChildOfClass(phoneWindow, kElapsedTimeClass);
  if (!child) return false;
  WCHAR text[kCallerTextUnits] = {};
  GetWindowTextW(child, text, kCallerTextUnits);
  if (LockSettings.DebugOn) LogPrintf(u"Last Elapsed (%s)", text);
  // An empty text counts as no time, and the surface keeps its earlier content.
  if (!text[0]) return false;
  if (LockSettings.TextShadow)
    DrawShadowText(&Panels.LastCallTimeSurface, S(14), FW_BOLD, kWhite, text, DT_SINGLELINE, 0, 0, 0, kBlack);
  else
    RenderText(&Panels.LastCallTimeSurface, Screen(), S(14), FW_BOLD, kWhite, text, DT_SINGLELINE, 0, 0, 0, kBlack,
               0, 0);
  return true;
}

void MuteRing() {
  if (LockSettings.DebugOn) LogPrintf(u"MuteRing %0X", HwndToId(LockState.TaskBarWindow));
  if (LockState.CallType == kCallWaiting || !LockState.TaskBarWindow) return;
  // WM_HOTKEY carries the key in the high word and the modifiers in the low word, so the two
  // messages name the same key and differ only in the modifiers. SendMessageW waits, so the first
  // is handled before the second goes out.
  SendMessageW(LockState.TaskBarWindow, WM_HOTKEY, 2, 0x00750000);
  SendMessageW(LockState.TaskBarWindow, WM_HOTKEY, 2, 0x00751000);
}

void EndCaller(int relock) {
  KillTimer(LockState.LockWindow, kTimerRepeatLock);
  KillTimer(LockState.LockWindow, kTimerRepeatCaller);
  Slider.SliderDone = 0;
  KillAllTimer(0);
  KillTimer(LockState.LockWindow, kTimerSmallClock);
  // The exit animation needs the caller surfaces and positions as they are, so it runs before
  // anything is released or reloaded.
  if (relock != 0) {
    EndCallerAnimation(true);
  } else {
    PostToWatcher(WM_UnhideTaskBar, 0, 0);
    LeaveFullScreen();
    ShowWindow(LockState.LockWindow, SW_HIDE);
    SuspendDisplay(Screen());
  }
  ReleaseCallerSurfaces();
  // The caller texts were held in cells of ClockFace, so the clock is loaded again once the call
  // is done with them.
  ReloadClock();
  // LoadCallerButtons may have put another image into `arrows`; the usual one and its knob width
  // come back here, whether or not this call changed them.
  if (LockSettings.Slide2End) {
    WCHAR path[MAX_PATH] = {};
    _snwprintf(path, MAX_PATH, u"%s\\gfx\\arrows.png", LockState.InstallFolder);
    LoadSurface(&SkinImages.arrows, Screen(), path, SCALE_NATURAL, 0, 0, 0);
    SkinImages.knobWidth = SkinImages.arrows.width / 2;
  }
  if (Panels.AlbumBackground) UpdateMusicAlbum();
  // Undoes the height of 160 that call waiting uses.
  if (!LockSettings.NoSoftKey) SizeBottomCurtain(60);
  if (LockSettings.DebugOn)
    LogPrintf(u"EndCaller: %d R=%d", relock, static_cast<int>(LockState.BusySmsPending));
  LockAnimation.glintPosition = 0;
  // The knob may have started in the middle for this call; it goes back to its rest for the lock
  // screen.
  Slider.KnobX = Slider.SliderRest;
  LockAnimation.captionAlpha = 0;
  LockState.CallType = 0;
  Slider.KeySlide = 0;
  if (relock == 1) {
    // Set before the timer that starts the fade-in, which reads it. The timer's message arrives
    // only after this method has returned to the message loop.
    LockState.RelockAfterCall = 1;
    SetTimer(LockState.LockWindow, kTimerFadeIn, 0, nullptr);
    if (LockState.BusySmsPending) LoadBusySmsPanel(Screen_BusySmsLocked);
  } else if (LockState.BusySmsPending) {
    // With `relock` 0 the lock window was hidden above, so the busy SMS is left to a timer 1500 ms
    // later instead of opening at once.
    SetTimer(LockState.LockWindow, kTimerBusySmsDesktop, kBusySmsDesktopMs, nullptr);
  }
}
