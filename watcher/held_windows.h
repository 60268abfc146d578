// The system's windows held while locked: the watcher replaces the window procedures of the
// desktop, the home window "Manila", the notification bubble "WinCENotify" and the phone's
// incoming-call dialog, so that while the lock screen is up they neither paint over it, take
// the keys nor come to the front (each replacement brings Kelo back instead), and so that a
// notification that pops up while locked is noticed.
//
// The replacing procedures run on the platform's foreign-window thread and read the
// watcher's flags (atomics); everything else runs on the window thread. Each replacement is
// undone only while the window is still the same one; in every case the saved procedure is
// forgotten.
#pragma once

#include "platform/windows/window.h"

// Each returns true when the procedure was replaced (false when it already is, or when the
// window is not there or cannot be held). SubclassDesktop first moves the task bar off the
// screen, UnsubclassDesktop first puts it back, both also when nothing else happens.
bool SubclassDesktop();
void UnsubclassDesktop();
bool SubclassManila();  // nothing at all with `NoManilaLock`
void UnsubclassManila();
bool SubclassNotifyBubble();
void UnsubclassNotifyBubble();
bool SubclassIncomingDialog(HWND dialog);
void UnsubclassIncomingDialog();
// The home window went away while locked (WM_ManilaReopened): its saved procedure is forgotten.
void ForgetManilaProcedure();

// The replacing procedures.
LRESULT DesktopWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ManilaWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT NotifyBubbleWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT IncomingDialogWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Kelo in front, full screen, with the task bar off the screen.
void BringSlideToFront();
