// The phone program's incoming-call window while Kelo shows its own caller screen: found
// by its localised title, its soft-key window and skin window found in the same process,
// and driven by soft-key commands and keys for the user's answer, ignore and end gestures
// on Kelo (WM_PhoneKey, WM_PhoneDialogKey). All of it runs on the window thread.
#pragma once

#include <atomic>

#include "platform/windows/window.h"

// The phone's skin window and the procedure it had before IncomingSkinWndProc. The saved
// procedure is read by IncomingSkinWndProc on the phone program's window thread.
struct IncomingSkinState {
  HWND SkinWindow = nullptr;
  HWND SkinHookedWindow = nullptr;
  std::atomic<WNDPROC> SkinSavedProc{nullptr};
};
extern IncomingSkinState IncomingSkin;

// The incoming-call window ("Dialog" with one of the phone's titles), or null. A title
// found other than the stored one is stored (`IncomingText`, also in the registry).
HWND FindIncomingWindow();
// Looks for the soft-key window ("menu_worker...") of the process that owns `window` and
// keeps it in `MenuWorker`.
void FindMenuWorker(HWND window);
BOOL MenuWorkerEnumProc(HWND window, LPARAM processId);
// Looks for the skin window of the process that owns `IncomingDialog` and installs
// IncomingSkinWndProc on it; once only.
void FindIncomingSkin();
BOOL SkinWindowEnumProc(HWND window, LPARAM processId);
bool SubclassIncomingSkin(HWND window);
// Gives the skin window back the procedure it had, when it was taken over.
void UnsubclassIncomingSkin();
LRESULT IncomingSkinWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
// The phone's soft keys: 1 the left (answer), 2 the right (ignore or end).
void SendSoftKey(UINT command);
// WM_PhoneKey: VK_F1 answer, VK_F2 ignore or end, VK_F4 end (in call waiting: end and
// answer the waiting call), any other key typed into the incoming-call window.
void PressPhoneKey(UINT key);
// WM_PhoneDialogKey: the key typed into the phone dialog, Kelo's caller screen taken down
// and brought back.
void SendKeyToPhone(UINT key);
// The phone's skin setting: HKLM "Security\Phone\Skin" "Enabled" is 1.
bool IsPhoneSkinEnabled();
