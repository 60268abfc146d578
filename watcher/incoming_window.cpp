// The phone program's incoming-call window, its soft keys and keys (incoming_window.h).
#include "watcher/incoming_window.h"

#include <cstring>

#include "base/error_codes.h"
#include "library/config_values.h"
#include "library/log_file.h"
#include "messages/message_numbers.h"
#include "messages/program_names.h"
#include "platform/input/key_injection.h"
#include "platform/input/virtual_keys.h"
#include "platform/windows/window_interception.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "platform/time/clock.h"
#include "watcher/held_windows.h"
#include "watcher/incoming_titles.h"
#include "watcher/slide_control.h"
#include "watcher/slide_wake.h"
#include "watcher/telephony.h"
#include "watcher/watcher_state.h"

// `SkinWindow` is what the search found, `SkinHookedWindow` the window whose procedure was
// replaced, and `SkinSavedProc` that earlier procedure. While the last is set, FindIncomingSkin
// does not search again.
IncomingSkinState IncomingSkin;

namespace {

constexpr const char16_t* kSoftKeyBarClass = u"MS_SOFTKEY_CE_1.0";
// Only the first 11 units of the class name are compared, so a class that adds a suffix after them
// matches too.
constexpr size_t kMenuWorkerPrefixChars = 11;
constexpr size_t kSkinPrefixChars = 6;
constexpr LONG kMenuWorkerExStyleBit = 0x20000000;
constexpr UINT kSoftKeyBarMessage = 0xC001;
constexpr UINT kSkinPaintMessage = 0x5A9;
constexpr LPARAM kAnswerKeyUp = static_cast<LPARAM>(0xC0310001u);
constexpr LPARAM kIgnoreKeyUp = static_cast<LPARAM>(0xC0370001u);
constexpr DWORD kFocusSettleMs = 50;
constexpr DWORD kPhoneKeySettleMs = 100;
constexpr UINT kTitleChars = MAX_PATH;

bool Debug() { return Watcher.DebugOn != 0; }

DWORD ProcessOf(HWND window) {
  // Stays 0 when the window handle is not valid, as the call then writes nothing.
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process;
}

// Presses and releases a key as the phone's own key, silently.
void TypeKey(UINT key) {
  BYTE vk = static_cast<BYTE>(key & 0xFF);
  keybd_event(vk, 0, KEYEVENTF_SILENT, 0);
  keybd_event(vk, 0, KEYEVENTF_SILENT | KEYEVENTF_KEYUP, 0);
}

// The window in front takes the key: it is made the foreground and focus window first.
void TypeKeyInto(HWND window, UINT key) {
  SetForegroundWindow(window);
  SetFocus(window);
  Sleep(kFocusSettleMs);
  TypeKey(key);
  Sleep(Watcher.CallerIDKeyDelay);
}

void StoreIncomingText(const WCHAR* title) {
  wcsncpy(Watcher.IncomingText, title, MAX_PATH - 1);
  Watcher.IncomingText[MAX_PATH - 1] = 0;
}

}  // namespace

// Tries the remembered title, then the same title with three dots added, then the known titles in
// table order. A title found by the later tries is remembered, so the next search succeeds at
// once. When nothing matches, the remembered text and the registry stay as they were.
HWND FindIncomingWindow() {
  HWND found = FindWindowW(kDialogClass, Watcher.IncomingText);
  WCHAR title[kTitleChars] = {};
  if (!found) {
    swprintf(title, u"%s...", Watcher.IncomingText);
    title[kTitleChars - 1] = 0;
    found = FindWindowW(kDialogClass, title);
    for (const char16_t* candidate : kIncomingTitles) {
      // Tested before the next candidate is copied, so `title` still holds the text that matched,
      // including the dotted form found before the loop.
      if (found) break;
      // wcsncpy clears the rest of the range, so nothing of a longer earlier title remains behind
      // a shorter candidate.
      wcsncpy(title, candidate, kTitleChars - 1);
      found = FindWindowW(kDialogClass, title);
    }
    if (!found) return nullptr;
    StoreIncomingText(title);
  }
  if (HKEY key = OpenConfigurationKey()) {
    WriteConfigText(key, u"IncomingText", Watcher.IncomingText);
    RegCloseKey(key);
  }
  LogPrintf(u"IncomingTEXT: %s", Watcher.IncomingText);
  // Also reached when the dialog is already held; Hold then returns without replacing anything.
  SubclassIncomingDialog(found);
  return found;
}

// Returning TRUE goes on to the next window and FALSE ends the enumeration, so the first window
// passing all three tests wins. If none does, `MenuWorker` keeps its earlier value.
BOOL MenuWorkerEnumProc(HWND window, LPARAM processId) {
  WCHAR cls[kTitleChars] = {};
  GetClassNameW(window, cls, kTitleChars);
  if (std::char_traits<char16_t>::compare(cls, kMenuWorkerClass, kMenuWorkerPrefixChars) != 0) return TRUE;
  if (ProcessOf(window) != static_cast<DWORD>(processId)) return TRUE;
  if (!(GetWindowLongW(window, GWL_EXSTYLE) & kMenuWorkerExStyleBit)) return TRUE;
  Watcher.MenuWorker = window;
  return FALSE;
}

void FindMenuWorker(HWND window) {
  EnumWindows(MenuWorkerEnumProc, static_cast<LPARAM>(ProcessOf(window)));
  if (Debug()) LogPrintf(u"Found Incoming menu_worker %0X", HwndToId(Watcher.MenuWorker));
}

BOOL SkinWindowEnumProc(HWND window, LPARAM processId) {
  if (ProcessOf(window) != static_cast<DWORD>(processId)) return TRUE;
  WCHAR title[kTitleChars] = {};
  GetWindowTextW(window, title, kTitleChars);
  // The skin window is told from its process's other windows by having no title. This also rules
  // out the incoming-call dialog, which is found by its title and can share the class prefix
  // compared below.
  if (title[0]) return TRUE;
  WCHAR cls[kTitleChars] = {};
  GetClassNameW(window, cls, kTitleChars);
  if (_wcsnicmp(cls, kDialogClass, kSkinPrefixChars) != 0) return TRUE;
  IncomingSkin.SkinWindow = window;
  return FALSE;
}

void FindIncomingSkin() {
  if (Watcher.SkinSearchDone || IncomingSkin.SkinSavedProc) return;
  EnumWindows(SkinWindowEnumProc, static_cast<LPARAM>(ProcessOf(Watcher.IncomingDialog)));
  if (Debug()) LogPrintf(u"found skin %0X", HwndToId(IncomingSkin.SkinWindow));
  if (IncomingSkin.SkinWindow) SubclassIncomingSkin(IncomingSkin.SkinWindow);
}

bool SubclassIncomingSkin(HWND window) {
  IncomingSkin.SkinHookedWindow = window;
  LONG_PTR previous = SetWindowLongPtrW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(IncomingSkinWndProc));
  if (!previous) {
    if (Debug()) LogPrintf(u"Incoming Skin SC fail:%d", static_cast<int>(GetLastError()));
    return false;
  }
  IncomingSkin.SkinSavedProc = reinterpret_cast<WNDPROC>(previous);
  if (Debug()) LogPrintf(u"Incoming Skin SC OK");
  return true;
}

// Taking the saved procedure by exchange makes a second call do nothing, and lets FindIncomingSkin
// search again for a later call.
void UnsubclassIncomingSkin() {
  WNDPROC saved = IncomingSkin.SkinSavedProc.exchange(nullptr);
  if (!saved || !IncomingSkin.SkinHookedWindow) return;
  SetWindowLongPtrW(IncomingSkin.SkinHookedWindow, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(saved));
  IncomingSkin.SkinHookedWindow = nullptr;
}

// While a call is offered, the messages with which the skin would draw itself are answered by
// hiding it and go no further; a timer message also brings Kelo forward. Anything else, and
// everything once the call is no longer offered, reaches the skin's own procedure.
LRESULT IncomingSkinWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (Watcher.Incoming) {
    if (msg == WM_ERASEBKGND || msg == kSkinPaintMessage) {
      if (Debug()) LogPrintf(u"Incoming WM_EBG (%0X) Ignored", msg);
      ShowWindow(window, SW_HIDE);
      return 0;
    }
    if (msg == WM_TIMER) {
      if (Debug()) LogPrintf(u"Incoming WM_TMR Ignored");
      ShowWindow(window, SW_HIDE);
      SetForegroundWindow(Watcher.KeloWindow);
      return 0;
    }
  }
  return CallWindowProcW(IncomingSkin.SkinSavedProc.load(), window, msg, wParam, lParam);
}

// Delivers the command as if it came from the soft-key bar, between a message with 1 and one with
// 0 that carry the same bar id. SendMessageW returns only after the worker has handled each, which
// keeps the three in order. Without a bar the bare command is sent.
void SendSoftKey(UINT command) {
  HWND bar = FindWindowW(kSoftKeyBarClass, nullptr);
  HWND worker = Watcher.MenuWorker;
  // With no soft-key window there is nobody to tell: the command is dropped, not sent to
  // window 0.
  if (!worker) {
    if (Debug()) LogPrintf(u"SoftKey %d: no menu_worker", static_cast<int>(command));
    return;
  }
  if (!bar) {
    SendMessageW(worker, WM_COMMAND, command, 0);
    return;
  }
  LPARAM barId = static_cast<LPARAM>(HwndToId(bar));
  SendMessageW(worker, kSoftKeyBarMessage, 1, barId);
  SendMessageW(worker, WM_COMMAND, command, barId);
  SendMessageW(worker, kSoftKeyBarMessage, 0, barId);
}

// Soft key 1 answers and soft key 2 refuses the call. For F1 and F2 the system lock screen, when
// there is one, also gets the key's release. Keys without a case of their own are typed into the
// incoming-call dialog.
void PressPhoneKey(UINT key) {
  if (Debug()) LogPrintf(u"Phone Key %0X", key);
  HWND lockScreen = FindWindowW(kSystemLockScreenClass, nullptr);
  if (key == VK_F1) {
    SendSoftKey(1);
    if (lockScreen) SendMessageW(lockScreen, WM_KEYUP, VK_F1, kAnswerKeyUp);
    return;
  }
  if (key == VK_F2) {
    if (Watcher.CallWaiting) {
      SendSoftKey(2);
      if (lockScreen) SendMessageW(lockScreen, WM_KEYUP, VK_F2, kIgnoreKeyUp);
      if (Debug()) LogPrintf(u"End Call %0X", Telephony.OfferedCall);
      return;
    }
    // With debugging on the offered call is dropped through the line first.
    if (!Watcher.DebugOn || !DropOfferedCall()) SendSoftKey(2);
    if (lockScreen) SendMessageW(lockScreen, WM_KEYUP, VK_F2, kIgnoreKeyUp);
    return;
  }
  // The phone dialog is looked for last, only for F4 during a waiting call. If it is not found, F4
  // is typed into the incoming-call dialog like any other key. Otherwise the current call is ended
  // first, and the delay inside TypeKeyInto passes before soft key 1 answers the waiting one.
  if (key == VK_F4 && Watcher.CallWaiting && FindPhoneDialog()) {
    TypeKeyInto(Watcher.PhoneDialog, VK_F4);
    if (Debug()) LogPrintf(u"End Call & Answer - %0X", HwndToId(Watcher.PhoneDialog));
    SendSoftKey(1);
    Watcher.AnswerAfterEnd = 1;
    return;
  }
  TypeKeyInto(Watcher.IncomingDialog, key);
  HWND kelo = Watcher.KeloWindow;
  // Typing the key made the dialog the foreground window, so Kelo is shown again and told to take
  // the focus.
  ShowWindow(kelo, SW_SHOW);
  PostMessageW(kelo, WM_SETFOCUS, 1, 0);
}

// The end of the caller screen is only posted, so this does not wait for Kelo. `PhoneKeyTyped` is
// set before the key goes out, so it already holds when the phone reacts. The 100 ms let the phone
// take the key before WakeSlide runs.
void SendKeyToPhone(UINT key) {
  PostMessageW(Watcher.KeloWindow, WM_EndCaller, 0, 0);
  SetForegroundWindow(Watcher.PhoneDialog);
  Watcher.PhoneKeyTyped = 1;
  TypeKey(key);
  Sleep(kPhoneKeySettleMs);
  WakeSlide(1, 0);
}

bool IsPhoneSkinEnabled() {
  // Starts at 0, so a missing value means no skin. Only exactly 1 counts as enabled; a stored 2
  // does not.
  DWORD enabled = 0;
  RegistryGetDWORD(HKEY_LOCAL_MACHINE, u"Security\\Phone\\Skin", u"Enabled", &enabled);
  return enabled == 1;
}
