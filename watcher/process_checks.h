// What runs on the phone, for the lock decisions: a program of the user's exceptions list
// (in front, with `ExceptionEXEisFG`) and a music player. Both walk the process list of
// toolhelp.dll; a phone without it, or without a snapshot, answers false to both. They are
// called from the window thread, the power thread and the sleep-timer thread, and share
// nothing but the settings.
#pragma once

#include "messages/program_names.h"

// The music players, in the order they are looked for.
inline constexpr const char16_t* kMusicPlayers[] = {
    kFenuProgramFile, u"wmplayer.exe", u"player.exe", u"PocketMusic.exe", u"PocketPlayer.exe",
};

// True when a process's file name equals a non-empty entry of the exceptions list, letter
// case aside; with `ExceptionEXEisFG` only when that process owns the foreground window.
bool ExceptionIsRunning();

// True when one of the music players runs, in front or not.
bool MusicIsRunning();
