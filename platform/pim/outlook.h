// The personal store's object model: the application object (created by class id), its
// default folders, their item collections (sorted, restricted, with the occurrences of
// recurring appointments as items), appointments with their recurrence pattern, and tasks.
// The items come from the device's store; a folder's item interface subscribes the logon
// window to the folder's changes. One application object may be used from two threads.
#pragma once

#include "platform/kernel/com.h"
#include "platform/kernel/types.h"
#include "platform/kernel/unknown.h"
#include "platform/time/time_conversion.h"

using CEPROPID = DWORD;

// {05058F23-20BE-11D2-8F18-0000F87A4335}
inline constexpr CLSID CLSID_Application = {0x05058F23, 0x20BE, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
// {AF7D0DC7-3D35-424B-AA60-27A38B8B629E}
inline constexpr IID IID_IPOutlookApp = {0xAF7D0DC7, 0x3D35, 0x424B, {0xAA, 0x60, 0x27, 0xA3, 0x8B, 0x8B, 0x62, 0x9E}};
// {FB8998D0-38F0-4D12-AC56-4EC8FCE9F3D5}
inline constexpr IID IID_IItem = {0xFB8998D0, 0x38F0, 0x4D12, {0xAC, 0x56, 0x4E, 0xC8, 0xFC, 0xE9, 0xF3, 0xD5}};
// {5B43F691-202C-11D2-8F18-0000F87A4335}
inline constexpr IID IID_IAppointment = {0x5B43F691, 0x202C, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};
// {37C78CE0-202C-11D2-8F18-0000F87A4335}
inline constexpr IID IID_ITask = {0x37C78CE0, 0x202C, 0x11D2, {0x8F, 0x18, 0x00, 0x00, 0xF8, 0x7A, 0x43, 0x35}};

// The default folders.
#define olFolderCalendar 9
#define olFolderTasks 13
// A recurrence pattern's type.
#define olRecursDaily 0
#define olRecursWeekly 1
#define olRecursYearly 5

// The folder property whose value 1 subscribes the logon window to changes made by other
// programs: the store's created, deleted and changed messages (WM_PimItemCreated and its two
// neighbours of messages/message_numbers.h; wParam the item, lParam the folder).
#define PIMPR_FOLDERNOTIFICATIONS 0x10010013u
#define PIMFOLDERNOTIFICATION_REMOTE 0x1u

// The picture of a contact: a stream of the picture file.
#define PIMPR_PICTURE 0x00FF0064u

// One property value of IItem::SetProps (32-bit values only).
struct CEPROPVAL {
  CEPROPID propid;
  WORD wLenData;
  WORD wFlags;
  union {
    ULONG ulVal;
    LONG lVal;
  } val;
};

struct IStream;
struct IFolder;
struct IPOutlookItemCollection;
struct IRecurrencePattern;

// Methods an object does not override answer E_NOTIMPL, so that test doubles carry only what they use.
struct IPOutlookApp : IUnknown {
  // `window` (may be NULL) receives the store's change messages.
  virtual HRESULT Logon(LONG window) { return E_NOTIMPL; }
  virtual HRESULT Logoff() { return E_NOTIMPL; }
  // olFolderCalendar or olFolderTasks; fails before Logon.
  virtual HRESULT GetDefaultFolder(int folder, IFolder** result) { return E_NOTIMPL; }

 protected:
  ~IPOutlookApp() = default;
};

// An item of the store: a contact, or a folder's own item (for its properties).
struct IItem : IUnknown {
  // The property as a stream; fails when the item has no such property.
  virtual HRESULT OpenProperty(CEPROPID property, DWORD access, IStream** stream) { return E_NOTIMPL; }
  virtual HRESULT SetProps(ULONG flags, WORD count, CEPROPVAL* values) { return E_NOTIMPL; }

 protected:
  ~IItem() = default;
};

struct IFolder : IUnknown {
  // The folder's items as the store holds them now.
  virtual HRESULT get_Items(IPOutlookItemCollection** items) { return E_NOTIMPL; }

 protected:
  ~IFolder() = default;
};

struct IPOutlookItemCollection : IUnknown {
  // "[Start]", "[End]", "[DueDate]", "[Subject]" or "[Importance]"; the sort is stable.
  virtual HRESULT Sort(const WCHAR* property, VARIANT_BOOL descending) { return E_NOTIMPL; }
  // With VARIANT_TRUE each occurrence of a recurring appointment is an item of its own, up to
  // two years after today.
  virtual HRESULT put_IncludeRecurrences(VARIANT_BOOL include) { return E_NOTIMPL; }
  // A new collection of the items that match: `[Name] OP VALUE` terms joined by " AND ", OP one
  // of = <> < <= > >=, VALUE TRUE, FALSE, a number (an OLE date for dates, also written <N or
  // <N>) or quoted text (the closing quote may be missing); trailing blanks are allowed.
  // E_INVALIDARG for any other text.
  virtual HRESULT Restrict(const WCHAR* restriction, IPOutlookItemCollection** result) { return E_NOTIMPL; }
  virtual HRESULT get_Count(int* count) { return E_NOTIMPL; }
  // Item 1 to Count; query it for IID_IAppointment or IID_ITask.
  virtual HRESULT Item(int index, IUnknown** item) { return E_NOTIMPL; }

 protected:
  ~IPOutlookItemCollection() = default;
};

struct IAppointment : IUnknown {
  virtual HRESULT get_Start(DATE* start) { return E_NOTIMPL; }
  virtual HRESULT get_End(DATE* end) { return E_NOTIMPL; }
  virtual HRESULT get_AllDayEvent(VARIANT_BOOL* allDay) { return E_NOTIMPL; }
  virtual HRESULT get_IsRecurring(VARIANT_BOOL* recurring) { return E_NOTIMPL; }
  // The caller frees the text with SysFreeString.
  virtual HRESULT get_Location(BSTR* location) { return E_NOTIMPL; }
  virtual HRESULT get_Subject(BSTR* subject) { return E_NOTIMPL; }
  virtual HRESULT GetRecurrencePattern(IRecurrencePattern** pattern) { return E_NOTIMPL; }

 protected:
  ~IAppointment() = default;
};

struct IRecurrencePattern : IUnknown {
  virtual HRESULT get_RecurrenceType(LONG* type) { return E_NOTIMPL; }
  // The date of the first occurrence, at 00:00.
  virtual HRESULT get_PatternStartDate(DATE* date) { return E_NOTIMPL; }

 protected:
  ~IRecurrencePattern() = default;
};

struct ITask : IUnknown {
  // A task without a due date gives 1 January 4501 00:00.
  virtual HRESULT get_DueDate(DATE* due) { return E_NOTIMPL; }
  virtual HRESULT get_Subject(BSTR* subject) { return E_NOTIMPL; }
  // 0 low, 1 normal, 2 high.
  virtual HRESULT get_Importance(LONG* importance) { return E_NOTIMPL; }
  virtual HRESULT get_Complete(VARIANT_BOOL* complete) { return E_NOTIMPL; }

 protected:
  ~ITask() = default;
};

namespace platform::pim {

// The class of CLSID_Application.
HRESULT CreateOutlookApp(REFIID iid, void** object);

}  // namespace platform::pim
