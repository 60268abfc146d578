// LoadMissedCallPanel, UnloadMissedCallPanel and ResetMissedCallCount.
#include "lockscreen/panels/missed_call_panel.h"

#include <algorithm>
#include <cmath>

#include "library/blit.h"
#include "library/image_loading.h"
#include "library/log_file.h"
#include "library/scale_pixels.h"
#include "library/text_render.h"
#include "lockscreen/paint/appointment_texts.h"
#include "lockscreen/paint/panel_surfaces.h"
#include "lockscreen/panels/panel_box.h"
#include "lockscreen/screens/screen_state.h"
#include "lockscreen/settings/lock_settings.h"
#include "lockscreen/skin/lang_texts.h"
#include "lockscreen/window/lock_state.h"
#include "platform/database/database.h"
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/memory.h"
#include "platform/registry/registry.h"
#include "platform/text/format.h"

namespace {

// The call log's properties the panel uses.
constexpr CEPROPID kPropCallTime = 0x00020040;  // FILETIME of UTC, the sort key
// The low half of a property id is its value type, and EntryOf has to read the matching union
// member: 0x0003 is a 32-bit integer (lVal), 0x001F a text (lpwstr).
constexpr CEPROPID kPropCallFlags = 0x00040003;
constexpr CEPROPID kPropNumber = 0x0006001F;
constexpr CEPROPID kPropName = 0x0007001F;
constexpr CEPROPID kPropLabel = 0x000A001F;
// Flags bits 0 (outgoing) and 1 (connected): both clear is a missed call.
constexpr int32_t kAnsweredOrOutgoing = 0x3;
constexpr int kNoticeCellMissedCalls = 0;

// Scales a length given in layout units; lengths written without it, such as the 6 in
// DrawMissedCall, are plain pixels.
int32_t S(int32_t n) { return ScalePixels(n); }
Display* Screen() { return &LockState.LockDisplay; }
// The picture's square side and the text column's width (the picture sits at the right).
int32_t PictureSize() { return 2 * S(14) + S(8); }
// Reads the width of the loaded box, so LoadPanelBox has to run first. With doubled scaling a box
// of 440 leaves 440 - 72 - 16 - 32 = 320.
int32_t ColumnWidth() { return Panels.PanelBox.width - PictureSize() - S(8) - S(16); }

// The properties of one call-log record that the panel uses; texts point into the record buffer.
struct MissedCallEntry {
  FILETIME time = {};
  // Tells a record without the flags property from one whose flags are 0; IsMissed counts both as
  // missed.
  bool hasFlags = false;
  int32_t flags = 0;
  // This and the two texts below are valid until the next record is read into the same buffer, so
  // an entry has to be drawn before the loop goes on.
  const WCHAR* number = nullptr;
  const WCHAR* name = nullptr;
  const WCHAR* label = nullptr;
};

MissedCallEntry EntryOf(const CEPROPVAL* values, WORD count) {
  MissedCallEntry e;
  for (WORD i = 0; i < count; ++i) {
    const CEPROPVAL& v = values[i];
    // A property marked as not found carries no usable value; skipping it keeps the default, which
    // is null for the texts.
    if (v.wFlags & CEDB_PROPNOTFOUND) continue;
    switch (v.propid) {
      case kPropCallTime: e.time = v.val.filetime; break;
      case kPropCallFlags: e.hasFlags = true; e.flags = v.val.lVal; break;
      case kPropNumber: e.number = v.val.lpwstr; break;
      case kPropName: e.name = v.val.lpwstr; break;
      case kPropLabel: e.label = v.val.lpwstr; break;
      default: break;
    }
  }
  return e;
}

// Flags 0x4 pass as missed, while 0x1 (outgoing), 0x2 (connected) and 0x3 do not.
bool IsMissed(const MissedCallEntry& e) { return !e.hasFlags || (e.flags & kAnsweredOrOutgoing) == 0; }
bool Present(const WCHAR* text) { return text && text[0]; }

DATE LocalToday() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  // With the time of day cleared the OLE date is a whole number, which FormatMissedCallWhen needs
  // for its exact comparison.
  now.wHour = now.wMinute = now.wSecond = now.wMilliseconds = 0;
  DATE today = 0;
  SystemTimeToVariantTime(&now, &today);
  return today;
}

// A skin picture fitted into the p x p box.
void LoadSkinPicture(Surface* picture, const WCHAR* file, int32_t p) {
  WCHAR path[MAX_PATH] = {};
  _snwprintf(path, MAX_PATH, u"%s\\gfx\\%s", LockState.InstallFolder, file);
  LoadSurface(picture, Screen(), path, SCALE_THUMBNAIL, p, p, 0);
}

// The picture and the caller text of an entry.
void ChooseCaller(const MissedCallEntry& e, int32_t p, Surface* picture, WCHAR (&caller)[kPanelTextUnits]) {
  // Both texts must be there before the contact is looked up; a number without a name goes
  // straight to the fallback picture and is shown itself.
  if (Present(e.number) && Present(e.name)) {
    // The contact is found by the name the log holds, as its file-as name.
    if (!LoadContactPictureSized(picture, Screen(), e.name, p, CONTACT_BY_FILE_AS))
      LoadSkinPicture(picture, u"nopic.png", p);
    // The label is added after the name, as in "Name label"; without one no trailing space is
    // left.
    if (Present(e.label)) _snwprintf(caller, kPanelTextUnits, u"%s %s", e.name, e.label);
    else _snwprintf(caller, kPanelTextUnits, u"%s", e.name);
  } else if (Present(e.number)) {
    LoadSkinPicture(picture, u"nopic.png", p);
    _snwprintf(caller, kPanelTextUnits, u"%s", e.number);
  } else {
    // Reached whenever the number is missing. A name the record does hold is still shown, but
    // beside the picture for unknown callers.
    LoadSkinPicture(picture, u"unknown.png", p);
    _snwprintf(caller, kPanelTextUnits, u"%s", Present(e.name) ? e.name : LangTexts.Unknown);
  }
}

// One missed call into the box at row top *y; *y moves below it.
void DrawMissedCall(const MissedCallEntry& e, DATE today, int32_t* y) {
  const int32_t p = PictureSize(), s = ScalePixels(1), columnWidth = ColumnWidth();
  const int32_t pictureX = Panels.PanelBox.width - p - S(8);
  WCHAR when[kAppointmentDateUnits] = {};
  FormatMissedCallWhen(e.time, today, when);
  Surface whenText{}, callerText{}, picture{};
  // Rendered first but drawn second: the caller's line goes above the time.
  RenderPanelText(&whenText, 400, when, DT_SINGLELINE, columnWidth, 2);
  WCHAR caller[kPanelTextUnits] = {};
  ChooseCaller(e, p, &picture, caller);
  if (picture.width > 0 && picture.height > 0) {
    // The middle p x p of the picture, cut at its edges.
    const int32_t top = std::max(0, (picture.height - p) / 2);
    // With p = 72 a picture 100 high gives rows 14 to 85. One 50 high would give a negative top,
    // which is raised to 0, and all its 50 rows are drawn.
    BlitSurfaceToSurface(&Panels.PanelBox, Screen(), &picture, pictureX, *y,
                         SourceRect{0, top, std::min(p, picture.width), std::min(p, picture.height - top)}, SRCCOPY,
                         32);
  }
  *y += s;
  RenderPanelText(&callerText, 400, caller, DT_SINGLELINE | DT_WORD_ELLIPSIS, columnWidth, 2);
  DrawIntoPanel(callerText, S(8), *y);
  *y += s + callerText.height;
  // `y` already includes the height of the caller text. With s = 2 and both texts 30 high, an
  // entry takes 2 + 2 + 30 + 6 + 30 + 1 = 71 pixels in total; LoadMissedCallPanel reserves 2 * (28
  // + 10) = 76 at that scale.
  DrawIntoPanel(whenText, S(8), *y);
  *y += 6 + whenText.height + 1;
  DestroySurface(&whenText);
  DestroySurface(&callerText);
  DestroySurface(&picture);
}

}  // namespace

void FormatMissedCallWhen(const FILETIME& utc, DATE today, WCHAR* out) {
  // A time that cannot be converted leaves this empty text.
  out[0] = 0;
  FILETIME local{};
  SYSTEMTIME st{};
  DATE date = 0;
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &st) ||
      !SystemTimeToVariantTime(&st, &date))
    return;
  // Drops the time of day: a call at 23:50 on the day before date 45000 is about 44999.99, becomes
  // 44999 and so equals today - 1. Both sides are whole numbers, so comparing doubles with == is
  // exact here.
  const double day = std::floor(date);
  // Both formatters get the local time, not `utc`; otherwise the text could disagree with the day
  // chosen here.
  if (day == today) FormatAppointmentTime(&local, out);
  else if (day == today - 1.0) _snwprintf(out, kAppointmentDateUnits, u"%s", LangTexts.Yesterday);
  else FormatAppointmentDate(&local, out);
}

// Sizes the box from `count` before the log is read, then draws the newest missed calls until the
// rows are used up or the log ends. The result tells whether the log could be opened, not how many
// calls were drawn.
bool LoadMissedCallPanel(uint32_t count) {
  if (LockSettings.DebugOn) LogPrintf(u"MissedCall loading gfx %d", static_cast<int>(count));
  const uint32_t rows = std::min(count, kMostMissedCallRows);
  const bool more = count > kMostMissedCallRows;
  const int32_t f = S(14);
  LoadPanelBox();
  GrowPanel((f + S(5)) * 2 * static_cast<int32_t>(rows) + S(20) + (more ? f / 2 : 0));
  const DATE today = LocalToday();
  // A reference, so that the id filled in by the mount stays in LockState and a later panel that
  // finds it set does not mount the volume again.
  CEGUID& volume = LockState.CallLogVolume;
  if (!volume.Data1 && !volume.Data2 && !volume.Data3 && !volume.Data4)
    CeMountDBVolEx(&volume, u"pim.vol", nullptr, OPEN_EXISTING);
  if (LockSettings.DebugOn) LogPrintf(u"MissedCall loading gfx 1");
  SORTORDERSPECEX sort{};
  sort.wVersion = SORTORDERSPECEX_VERSION;
  sort.wNumProps = 1;
  sort.rgPropID[0] = kPropCallTime;
  // Newest first, so the loop can stop as soon as it has enough missed calls.
  sort.rgdwFlags[0] = CEDB_SORT_DESCENDING;
  CEOID oid = 0;
  // The zero `oid` makes the call open the database by name. CEDB_AUTOINCREMENT moves on after
  // each read; without it the loop would get the same record again and again.
  HANDLE database = CeOpenDatabaseInSession(nullptr, &volume, &oid, u"clog.db", &sort, CEDB_AUTOINCREMENT, nullptr);
  bool result = false;
  LPBYTE buffer = nullptr;
  if (database == INVALID_HANDLE_VALUE) {
    // Written whatever DebugOn says.
    LogPrintf(u"MissedCall loading %d", static_cast<int>(GetLastError()));
    // Replaces the invalid handle by null, so that the cleanup at the end does not try to close
    // it.
    database = nullptr;
  } else {
    if (LockSettings.DebugOn) LogPrintf(u"MissedCall loading gfx 2");
    int32_t y = S(10);
    uint32_t shown = 0;
    DWORD size = 0;
    WORD properties = 0;
    // The row count is tested first, so no record is read once the rows are full. The buffer is
    // allocated and enlarged by the read call, reused from record to record and freed once after
    // the loop.
    while (shown < rows &&
           CeReadRecordPropsEx(database, CEDB_ALLOWREALLOC, &properties, nullptr, &buffer, &size, GetProcessHeap())) {
      if (LockSettings.DebugOn) LogPrintf(u"MissedCall loading gfx 3");
      const MissedCallEntry entry = EntryOf(reinterpret_cast<const CEPROPVAL*>(buffer), properties);
      // Answered and outgoing calls are passed over without using up a row.
      if (!IsMissed(entry)) continue;
      DrawMissedCall(entry, today, &y);
      ++shown;
    }
    // Depends on the counter and not on the records found, in step with the extra half line the
    // box was given above.
    if (more) {
      Surface dots{};
      RenderPanelText(&dots, 400, u"...", 0, ColumnWidth(), 2);
      DrawIntoPanel(dots, S(8), y - S(2));
      DestroySurface(&dots);
    }
    OpenPanel(Screen_MissedCalls, Action_CallHistory, kNoticeCellMissedCalls);
    result = true;
  }
  if (LockSettings.DebugOn) LogPrintf(u"MissedCall loading gfx End %d", result ? 1 : 0);
  if (buffer) LocalFree(buffer);
  if (database) CloseHandle(database);
  return result;
}

// Leaves the phone's counter alone; resetting it is the separate step below, for the caller to
// choose.
void UnloadMissedCallPanel() { UnloadPanel(u"MissedCall Unloading gfx"); }

// Writes the phone's own state value, so the change is seen beyond this panel.
void ResetMissedCallCount() { RegistrySetDWORD(HKEY_CURRENT_USER, u"System\\State\\Phone", u"Missed Call Count", 0); }
