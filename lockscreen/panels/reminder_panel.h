// The reminder panel: the active reminder the shell names, its time and location centred
// above its description.
#pragma once

// Opens the panel for the shell's active reminder (missing values give empty texts) and keeps
// the first characters of its name as the reminder on show.
void LoadReminderPanel();
void UnloadReminderPanel();
