// The ring-volume or in-call volume control closes.
#pragma once

// Without the lock the lock window goes and the program that was in front comes back; with
// the lock held the lock screen stays. Nothing on another screen.
void VolumeControl2Normal();
