// The five format choosers and the two clock-folder choosers.
#include "settings/texts/format_choosers.h"

#include "library/clock_folder.h"
#include "platform/text/wide_strings.h"
#include "settings/status/clock_texts.h"
#include "settings/status/status_values.h"
#include "settings/store/config_values.h"
#include "settings/texts/format_lists.h"
#include "settings/texts/value_texts.h"

namespace {

// Sets format and clock-folder texts in ConfigValues from the entries of FormatLists. The choosers
// hand their list, target and case rule to ChooseFromList, then redraw the sample or folder text,
// or empty a clock text so that it is built anew. The lists must be loaded first, and rendering
// follows the choice because it reads the configuration text just written.
void CopyCut(WCHAR* target, UINT units, const WCHAR* source) {
  if (units == 0) return;
  UINT i = 0;
  for (; i + 1 < units && source[i]; ++i) target[i] = source[i];
  target[i] = 0;
}

// A stored clock folder goes into delete and pack paths: one that is not a single folder
// name is taken as the reader's default before it is looked up.
void KeepValidClockFolder(WCHAR* value, bool emptyAllowed, const WCHAR* fallback) {
  if (!IsValidClockFolder(value, emptyAllowed)) CopyCut(value, kLongFormatUnits, fallback);
}

bool SameText(const WCHAR* a, const WCHAR* b, CaseRule rule) {
  return rule == CaseRule::Counts ? wcscmp(a, b) == 0 : _wcsicmp(a, b) == 0;
}

}  // namespace

int ChooseFromList(FormatList* list, WCHAR* value, UINT valueUnits, int index, CaseRule caseRule) {
  // An empty list leaves `value` untouched; going on would make `last` -1 and index before the
  // first entry.
  if (list->count == 0) return 0;
  int last = list->count - 1;
  if (index == kFindCurrent) {
    index = -1;
    for (int i = 0; i < list->count && index < 0; ++i)
      if (SameText(value, list->entries[i], caseRule)) index = i;
    if (index < 0) {
      // The custom text is cut to the slot, and the copy below brings it back, so entry and
      // configuration agree.
      CopyCut(list->entries[last], list->slotUnits, value);
      index = last;
    }
  }
  // With three entries, 5 becomes 2, and so does -1.
  if (index < 0 || index > last) index = last;
  // After a match that ignores case, `value` takes the entry's spelling: "CLOCK\" becomes
  // "clock\".
  CopyCut(value, valueUnits, list->entries[index]);
  return index;
}

int ChooseDateFormat(int index) {
  index = ChooseFromList(&FormatLists.dateFormats, ConfigValues.DateFormat, kLongFormatUnits, index, CaseRule::Counts);
  RenderDateSample();
  return index;
}

int ChooseTimeFormat(int index) {
  index = ChooseFromList(&FormatLists.timeFormats, ConfigValues.TimeFormat, kShortFormatUnits, index, CaseRule::Counts);
  // The next UpdateClockTexts renders the clock and the samples in the new format.
  SettingsStatus.clockText[0] = 0;
  return index;
}

int ChooseTime2Format(int index) {
  // Both clocks share this list, so a custom text of either one takes the same last entry.
  index =
      ChooseFromList(&FormatLists.timeFormats, ConfigValues.Time2Format, kShortFormatUnits, index, CaseRule::Counts);
  SettingsStatus.clock2Text[0] = 0;
  UpdateClockTexts();
  return index;
}

int ChooseAppointmentTimeFormat(int index) {
  index = ChooseFromList(&FormatLists.appointmentTimes, ConfigValues.AppointmentTimeFormat, kShortFormatUnits, index,
                         CaseRule::Ignored);
  RenderAppointmentTimeSample();
  return index;
}

int ChooseAppointmentDateFormat(int index) {
  index = ChooseFromList(&FormatLists.appointmentDates, ConfigValues.AppointmentDateFormat, kLongFormatUnits, index,
                         CaseRule::Ignored);
  RenderAppointmentDateSample();
  return index;
}

int ChooseClockFolder(int index) {
  // Only a search reads the stored folder; any other index overwrites it from the list.
  if (index == kFindCurrent) KeepValidClockFolder(ConfigValues.ClockPath, false, u"clock\\");
  index = ChooseFromList(&FormatLists.clockFolders, ConfigValues.ClockPath, kLongFormatUnits, index, CaseRule::Ignored);
  RenderClockFolderText();
  return index;
}

int ChooseClock2Folder(int index) {
  // The second clock may have no folder, so empty is valid here and also the fallback.
  if (index == kFindCurrent) KeepValidClockFolder(ConfigValues.Clock2Path, true, u"");
  index =
      ChooseFromList(&FormatLists.clockFolders, ConfigValues.Clock2Path, kLongFormatUnits, index, CaseRule::Ignored);
  RenderClock2FolderText();
  return index;
}
