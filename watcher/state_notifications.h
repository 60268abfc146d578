// The watcher's registry state notifications: the 48 slots of watched system values, each
// change of which the phone posts to the watcher window as one of the state messages.
//
// Slots are registered in order (0 to 25, the FlexMail storages from 26, then 37 to 47),
// skipping those whose setting leaves them out; the first failure stops the rest, which
// stay empty. Everything here runs on the watcher's window thread.
#pragma once

#include "platform/kernel/types.h"

inline constexpr int kNotificationSlots = 48;
inline constexpr int kFirstFlexMailSlot = 26;
inline constexpr int kFlexMailStorages = 10;

// The key of the FlexMail mail program's storages, each a sub-key with "TotalUnreadMessages".
inline constexpr const char16_t* kFlexMailStoragesKey = u"Software\\WebIS\\Mail2\\Storages";

// Closes every slot, then registers the table; the result of the last registration made.
HRESULT RegisterStateNotifications();
// Closes every slot that holds a registration and empties it.
void CloseStateNotifications();
// One slot per FlexMail storage from `firstSlot`, at most ten, in enumeration order; the
// number of storages registered (a failure ends them silently).
int RegisterFlexMailNotifications(int firstSlot);
// Renews slot 2 (the SMS count under the root `KoreanSMSpatch` chooses) and reads
// `SmsUnread` again from there.
void ReregisterSmsNotification();
// Whether a slot holds a registration (tests, logs).
bool StateSlotRegistered(int slot);
