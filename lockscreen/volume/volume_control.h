// The ring-volume and in-call volume controls: opened by a volume key (through the watcher)
// for 3 s, during a call one bar for the in-call volume, otherwise the system and ring volume
// bars with the vibrate and silent buttons. Closing is VolumeControl2Normal.
#pragma once

// Opens the control. Refused while the lock is held over another screen than the lock screen
// (the pad, the dialer, the power-off screen stay as they are), and for the in-call control when
// the phone device cannot be opened.
void StartVolumeControl();
// The volume keys on the control: up and down step the level by a key's step with a beep.
void VolumeControlKey(unsigned key);
