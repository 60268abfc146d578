// The format and clock-folder choosers: each sets its configuration text from an entry of
// its list by index, and with kFindCurrent first finds the entry that matches the current
// text (putting a text that matches none into the list's last entry, which it replaces for
// the rest of the run). Each returns the index used.
#pragma once

#include "platform/kernel/types.h"

// The index that asks a chooser to find the current value.
inline constexpr int kFindCurrent = 99;

int ChooseDateFormat(int index);
int ChooseTimeFormat(int index);
int ChooseTime2Format(int index);
int ChooseAppointmentTimeFormat(int index);
int ChooseAppointmentDateFormat(int index);
int ChooseClockFolder(int index);
int ChooseClock2Folder(int index);

struct FormatList;
enum class CaseRule : BYTE { Counts, Ignored };
// The shared step of every chooser: the index (found for kFindCurrent; any other index
// beyond the list is its last entry), with the entry copied into `value` of `valueUnits`.
int ChooseFromList(FormatList* list, WCHAR* value, UINT valueUnits, int index, CaseRule caseRule);
