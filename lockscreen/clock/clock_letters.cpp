// The large clock's character pictures.
#include "lockscreen/clock/clock_letters.h"

#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/lock_state.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"

// Turns a clock character into the letter of its picture file, and such a letter into the file's
// path. A colon needs a letter of its own because it cannot stand in a file name.
WCHAR ClockImageLetter(WCHAR c) {
  if (c >= u'0' && c <= u'9') return c;
  switch (c) {
    case u'A': case u'B': case u'D': case u'M': case u'P':
    case u'a': case u'b': case u'd': case u'm': case u'p':
      return c;
    case u':':
      return u'C';
    default:
      return u'S';
  }
}

void ClockLetterPath(WCHAR* path, WCHAR letter) {
  _snwprintf(path, MAX_PATH, u"%s\\gfx\\%s0.png", LockState.InstallFolder, LockSettings.ClockFolder);
  // The last 0 is the one of "0.png", so zeros in the folder names stay as they are.
  if (WCHAR* zero = wcsrchr(path, u'0')) *zero = letter;
}
