// LoadMessagePanel and UnloadMessagePanel.
#include "lockscreen/panels/message_panel.h"

#include <algorithm>
#include <vector>

#include "library/blit.h"
#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "library/surface_transforms.h"
#include "library/text_render.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/panels/panel_box.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/window/kept_values.h"
#include "lockscreen/window/lock_state.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/errors.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"
#include "platform/text/wide_strings.h"
#include "platform/time/time_conversion.h"
#include "platform/time/time_format.h"

namespace {

// The date and the time texts take at most 49 characters each.
constexpr int kDateTimeUnits = 50;
// The height limit handed to RenderPanelText for each text, so that a very long message cannot
// make the box grow without bound.
constexpr int32_t kTextLines = 20;

int32_t S(int32_t n) { return ScalePixels(n); }

// A text value of the open record, at most 259 characters of it; false when it is missing.
bool ReadText(HKEY key, const WCHAR* name, WCHAR (&out)[kPanelTextUnits]) {
  if (SUCCEEDED(RegistryGetString(key, nullptr, name, out, kPanelTextUnits))) return true;
  // The callers for "Account" and "Email" ignore the result and rely on the empty text left here.
  out[0] = 0;
  return false;
}

// "Subject", whatever its length: a buffer of its size and room for a terminator, which is
// always written. False when it is missing or cannot be read.
bool ReadSubject(HKEY key, std::vector<WCHAR>* subject) {
  DWORD size = 0, type = 0;
  // This first query passes no buffer and asks for the size in bytes alone; the second one below
  // fetches the data.
  if (RegQueryValueExW(key, u"Subject", nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  if (LockSettings.DebugOn) LogPrintf(u"Content length %d", static_cast<int>(size));
  // The two extra units leave room for the terminator when the size is zero or odd: 11 bytes give
  // 5 + 2 = 7 units, which is 14 bytes.
  subject->assign(size / sizeof(WCHAR) + 2, 0);
  // The capacity offered is the size from the first query. If the value has grown in between, the
  // second query fails and the subject counts as unreadable.
  DWORD got = size;
  if (RegQueryValueExW(key, u"Subject", nullptr, &type, reinterpret_cast<BYTE*>(subject->data()), &got) !=
      ERROR_SUCCESS)
    return false;
  (*subject)[std::min<size_t>(got / sizeof(WCHAR), subject->size() - 1)] = 0;
  return true;
}

// "date time" of the UTC delivery time in local time: the date in `DateFormat`, the time in
// `AppointmentTimeFormat` in lower case.
void FormatDateLine(const FILETIME& utc, WCHAR (&line)[2 * kDateTimeUnits + 2]) {
  // Set first, so that a time that cannot be converted leaves an empty line instead of an
  // uninitialised one.
  line[0] = 0;
  FILETIME local{};
  SYSTEMTIME st{};
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st)) return;
  WCHAR date[kDateTimeUnits] = {}, time[kDateTimeUnits] = {};
  // A result of 0 means the format failed or did not fit in the buffer; that half is then left
  // empty and the other one is still shown.
  if (GetDateFormatW(LOCALE_SYSTEM_DEFAULT, 0, &st, LockSettings.DateFormat, date, kDateTimeUnits) == 0)
    date[0] = 0;
  if (GetTimeFormatW(LOCALE_SYSTEM_DEFAULT, 0, &st, LockSettings.AppointmentTimeFormat, time, kDateTimeUnits) == 0)
    time[0] = 0;
  CharLowerW(time);
  // The longest result is 49 + 1 + 49 characters and a terminator, 100 units, which fits in the
  // 102 of `line`.
  _snwprintf(line, sizeof line / sizeof line[0], u"%s %s", date, time);
}

// One message as ReadMessageRecord fills it. The subject may have any length, while the other
// texts are cut to their buffers; `account` and `email` stay empty unless the message is an
// e-mail.
struct MessageRecord {
  std::vector<WCHAR> subject;
  WCHAR sender[kPanelTextUnits] = {};
  WCHAR account[kPanelTextUnits] = {};
  WCHAR email[kPanelTextUnits] = {};
  FILETIME time{};
};

// The record's values, and the contact's picture into `picture` (by the e-mail address for an
// e-mail, by the name the sender is filed as otherwise). False when the record is incomplete.
bool ReadMessageRecord(const WCHAR* recordKey, MessageRecord* m, Surface* picture, int32_t pictureBox) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, recordKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  // These two values alone decide whether the record is complete. A missing account, address,
  // picture or time further down does not change `ok`.
  bool ok = ReadSubject(key, &m->subject) && ReadText(key, u"Sender", m->sender);
  if (ok) {
    // The kind of message comes from Kept.ShownMessageType, not from `recordKey`, so the caller
    // has to keep the two in step.
    if (Kept.ShownMessageType == kMessageEmail) {
      ReadText(key, u"Account", m->account);
      ReadText(key, u"Email", m->email);
      LoadContactPictureSized(picture, &LockState.LockDisplay, m->email, pictureBox, CONTACT_BY_EMAIL);
    } else {
      LoadContactPictureSized(picture, &LockState.LockDisplay, m->sender, pictureBox, CONTACT_BY_FILE_AS);
    }
    // A value of any other size is dropped as a whole, because a partly filled FILETIME would give
    // a meaningless date.
    DWORD size = sizeof m->time, type = 0;
    if (RegQueryValueExW(key, u"Time", nullptr, &type, reinterpret_cast<BYTE*>(&m->time), &size) != ERROR_SUCCESS ||
        size != sizeof m->time)
      m->time = FILETIME{};
  }
  RegCloseKey(key);
  if (ok && LockSettings.DebugOn) LogPrintf(u"Msg %s(%s)", m->sender, m->subject.data());
  return ok;
}

}  // namespace

// The results are string literals: the caller may keep the pointer and has nothing to free.
const WCHAR* MessageRecordKey(BYTE shownMessageType) {
  if (shownMessageType == kMessageSms) return u"Software\\Dovra\\Kelo\\SMS";
  if (shownMessageType == kMessageMms) return u"Software\\Dovra\\Kelo\\MMS";
  return u"Software\\Dovra\\Kelo\\Message";
}

// Works in a fixed order: read the record, render the texts, grow the box by their heights, then
// draw. Drawing before growing would stretch a middle row that already has text in it.
bool LoadMessagePanel(const WCHAR* recordKey) {
  if (LockSettings.DebugOn) LogPrintf(u"Message loading gfx %d", static_cast<int>(Kept.ShownMessageType));
  LoadPanelBox();
  // Where ScalePixels doubles its argument this is 16 + 56 = 72 pixels.
  const int32_t e = S(8) + 2 * S(14);  // the picture's box
  MessageRecord m;
  Surface picture{};
  // The box was loaded before the record was read, so a failed read has to release it again, along
  // with a picture that may have been loaded.
  if (!ReadMessageRecord(recordKey, &m, &picture, e)) {
    DestroySurface(&picture);
    ReleaseSurface(&Panels.PanelBox, true);
    return false;
  }
  WCHAR dateLine[2 * kDateTimeUnits + 2];
  FormatDateLine(m.time, dateLine);

  // Without a contact picture the sender and the date are centred over the full column; with one
  // they are set left in the narrower space beside it.
  const bool withPicture = picture.width > 0 && picture.height > 0;
  const int32_t column = PanelTextWidth();
  // Uses the picture's real width, not the size asked for: a column of 300, a picture 60 wide and
  // a scaled gap of 12 leave 228.
  const int32_t beside = column - (picture.width + S(6));
  Surface sender{}, date{}, subject{}, account{};
  if (withPicture) {
    RenderPanelText(&sender, 700, m.sender, DT_WORDBREAK | DT_WORD_ELLIPSIS, beside, kTextLines);
    RenderPanelText(&date, 400, dateLine, DT_WORDBREAK, beside, kTextLines);
  } else {
    RenderPanelText(&sender, 700, m.sender, DT_CENTER | DT_WORDBREAK | DT_WORD_ELLIPSIS, column, kTextLines);
    RenderPanelText(&date, 400, dateLine, DT_CENTER | DT_WORDBREAK, column, kTextLines);
  }
  RenderPanelText(&subject, 400, m.subject.data(), DT_WORDBREAK | DT_WORD_ELLIPSIS, column, kTextLines);
  // An e-mail without an account name gets no line for it, and the box is not made higher for one.
  const bool accountLine = Kept.ShownMessageType == kMessageEmail && m.account[0] != 0;
  if (accountLine) RenderPanelText(&account, 400, m.account, DT_RIGHT | DT_WORD_ELLIPSIS, column, kTextLines);
  if (LockSettings.DebugOn)
    LogPrintf(u"h1=%d h2=%d h3=%d h4=%d", static_cast<int>(sender.height), static_cast<int>(date.height),
              static_cast<int>(subject.height), static_cast<int>(account.height));

  const int32_t texts = sender.height + date.height + subject.height;
  // In unscaled units the three texts end at 10 + 8 + 8 = 26 plus their heights, so 40 leaves 14
  // below them. With the account line they end at 34 plus the heights, and 46 leaves 12.
  GrowPanel(accountLine ? texts + account.height + S(46) : texts + S(40));
  int32_t y = S(10);
  DrawIntoPanel(sender, S(8), y);
  if (withPicture) {
    // A picture higher than the box is cut equally at top and bottom: with e = 72 and a height of
    // 100, rows 14 to 85 are drawn. A picture that is too wide loses its right side.
    const int32_t part = std::min(e, picture.height);
    BlitSurfaceToSurface(&Panels.PanelBox, &LockState.LockDisplay, &picture, S(8) + sender.width + S(3), y,
                         SourceRect{0, (picture.height - part) / 2, std::min(e, picture.width), part}, SRCCOPY, 32);
  }
  y += sender.height + S(8);
  DrawIntoPanel(date, S(8), y);
  y += date.height + S(8);
  DrawIntoPanel(subject, S(8), y);
  y += subject.height + S(8);
  if (accountLine) DrawIntoPanel(account, S(8), y);
  // Surfaces that were not rendered, such as `account` for an SMS, are still in their zeroed state
  // and go through the same cleanup.
  for (Surface* s : {&picture, &sender, &date, &subject, &account}) DestroySurface(s);
  // The notice cells for messages start at 2: type 0 (SMS) takes cell 2 and type 1 (MMS) cell 3.
  OpenPanel(Screen_Message, Action_Message, Kept.ShownMessageType + 2);
  return true;
}

// The box is all there is to release, since the texts and the picture were destroyed when the
// panel was built.
void UnloadMessagePanel() { UnloadPanel(u"Msg Unloading gfx"); }
