// Kelo's keys for the phone: the answer and end keys of the caller screen (WM_PhoneKey,
// also from the watcher's power thread for the power key) and the keys typed while the
// phone's dialog is dialling (WM_PhoneDialogKey).
#pragma once

#include "platform/kernel/types.h"

// WM_PhoneKey: the phone's soft-key window looked up when not known yet, then the key pressed.
void OnPhoneKey(WPARAM key);
// WM_PhoneDialogKey: the key typed into the phone dialog when it is known; else dropped.
void OnPhoneDialogKey(WPARAM key);
