// The registry notifications on the program's own values that the chooser writes: the two
// wallpapers, the lock and unlock sounds and the unlock program. Each change comes to the
// main window as its message, whose handler renders the item's value text again.
#pragma once

// Registers the five (closing any open first); a failed one leaves the later ones out.
void OpenSettingNotifications();
// Closes every open notification.
void CloseSettingNotifications();
