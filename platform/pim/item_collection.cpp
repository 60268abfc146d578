// The store's item collections (sort, recurrences, restriction) and its appointment and task
// objects. A collection is used by the thread that made it; the entries it shares with the
// collections restricted from it are never changed.
#include <algorithm>
#include <cmath>

#include "platform/kernel/com_object.h"
#include "platform/pim/restriction.h"
#include "platform/pim/store_items.h"

namespace platform::pim {
namespace {

HRESULT NoObject(void** object) {
  *object = nullptr;
  return E_NOINTERFACE;
}

// Clearing the time fields leaves a whole number of days: 15:30 on 1 January 2000 gives 36526.0,
// not 36526.65.
DATE LocalToday() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  st.wHour = st.wMinute = st.wSecond = st.wMilliseconds = 0;
  DATE d = 0;
  SystemTimeToVariantTime(&st, &d);
  return d;
}

// VARIANT_TRUE is -1, so a C++ true, which converts to 1, cannot be stored directly.
VARIANT_BOOL Truth(bool b) { return b ? VARIANT_TRUE : VARIANT_FALSE; }

// Each call allocates a new string that the caller frees. Empty text still gives a non-null
// string, so null means that memory ran out.
HRESULT CopyText(const std::u16string& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocString(text.c_str());
  return *out ? S_OK : E_OUTOFMEMORY;
}

class RecurrencePattern final : public com::Object<IRecurrencePattern> {
 public:
  RecurrencePattern(LONG type, DATE start) : type_(type), start_(start) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid != IID_IUnknown) return NoObject(object);
    AddRef();
    *object = static_cast<IRecurrencePattern*>(this);
    return S_OK;
  }
  // The comma expression stores the value first and then yields S_OK. The getters of the
  // appointment and the task use the same form.
  HRESULT get_RecurrenceType(LONG* type) override { return type ? (*type = type_, S_OK) : E_POINTER; }
  HRESULT get_PatternStartDate(DATE* date) override { return date ? (*date = start_, S_OK) : E_POINTER; }

 private:
  LONG type_;
  DATE start_;
};

// Holds its own copy of the entry, so it stays valid after the collection rebuilds its view or is
// released.
class Appointment final : public com::Object<IAppointment> {
 public:
  explicit Appointment(const StoreEntry& e) : e_(e) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid != IID_IUnknown && iid != IID_IAppointment) return NoObject(object);
    AddRef();
    *object = static_cast<IAppointment*>(this);
    return S_OK;
  }
  HRESULT get_Start(DATE* d) override { return d ? (*d = e_.start, S_OK) : E_POINTER; }
  HRESULT get_End(DATE* d) override { return d ? (*d = e_.end, S_OK) : E_POINTER; }
  HRESULT get_AllDayEvent(VARIANT_BOOL* b) override { return b ? (*b = Truth(e_.appointment.allDay), S_OK) : E_POINTER; }
  HRESULT get_IsRecurring(VARIANT_BOOL* b) override { return b ? (*b = Truth(Recurs()), S_OK) : E_POINTER; }
  HRESULT get_Location(BSTR* s) override { return CopyText(e_.appointment.location, s); }
  HRESULT get_Subject(BSTR* s) override { return CopyText(e_.appointment.subject, s); }
  // Every call makes a new pattern that copies the type and the start date, so it does not depend
  // on the appointment's lifetime.
  HRESULT GetRecurrencePattern(IRecurrencePattern** p) override {
    if (!p) return E_POINTER;
    // An appointment that does not recur has a pattern without a type of its own (daily,
    // once), as on the phone.
    *p = new RecurrencePattern(Recurs() ? static_cast<LONG>(e_.appointment.recurrence) : olRecursDaily,
                               e_.patternStart);
    return S_OK;
  }

 private:
  bool Recurs() const { return e_.appointment.recurrence != wire::kPimNoRecurrence; }
  StoreEntry e_;
};

class Task final : public com::Object<ITask> {
 public:
  explicit Task(const StoreEntry& e) : e_(e) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid != IID_IUnknown && iid != IID_ITask) return NoObject(object);
    AddRef();
    *object = static_cast<ITask*>(this);
    return S_OK;
  }
  HRESULT get_DueDate(DATE* d) override { return d ? (*d = e_.due, S_OK) : E_POINTER; }
  HRESULT get_Subject(BSTR* s) override { return CopyText(e_.task.subject, s); }
  HRESULT get_Importance(LONG* i) override { return i ? (*i = static_cast<LONG>(e_.task.importance), S_OK) : E_POINTER; }
  HRESULT get_Complete(VARIANT_BOOL* b) override { return b ? (*b = Truth(e_.task.complete), S_OK) : E_POINTER; }

 private:
  StoreEntry e_;
};

enum class SortKey { None, Start, End, DueDate, Subject, Importance };

// The text must match exactly, brackets and case included. On failure *key is left unset, so the
// caller must not read it.
bool ParseSortKey(const std::u16string& text, SortKey* key) {
  if (text == u"[Start]") *key = SortKey::Start;
  else if (text == u"[End]") *key = SortKey::End;
  else if (text == u"[DueDate]") *key = SortKey::DueDate;
  else if (text == u"[Subject]") *key = SortKey::Subject;
  else if (text == u"[Importance]") *key = SortKey::Importance;
  else return false;
  return true;
}

// Whether the entry has the property, and its value as a number or a text.
bool NumberOf(const StoreEntry& e, const std::u16string& name, double* out) {
  // Truth values become 1 or 0, so they are compared as numbers. A property of the other kind of
  // item gives false, for example DueDate on an appointment.
  if (!e.isTask) {
    if (name == u"Start") *out = e.start;
    else if (name == u"End") *out = e.end;
    else if (name == u"AllDayEvent") *out = e.appointment.allDay;
    else if (name == u"IsRecurring") *out = e.appointment.recurrence != wire::kPimNoRecurrence;
    else if (name == u"ReminderSet") *out = e.appointment.reminderSet;
    else return false;
    return true;
  }
  if (name == u"DueDate") *out = e.due;
  else if (name == u"Complete") *out = e.task.complete;
  else if (name == u"Importance") *out = e.task.importance;
  else return false;
  return true;
}

// Null means that the property is not a text of this entry, and Matches then tries it as a number.
// Subject exists for both kinds, which the sort by subject relies on. The pointer leads into the
// entry and lives no longer than it.
const std::u16string* TextOf(const StoreEntry& e, const std::u16string& name) {
  if (name == u"Subject") return e.isTask ? &e.task.subject : &e.appointment.subject;
  if (!e.isTask && name == u"Location") return &e.appointment.location;
  return nullptr;
}

// Lists the names of both kinds of item together. A property added to NumberOf or TextOf must be
// added here too, or Restrict will refuse it.
bool KnownProperty(const std::u16string& name) {
  static const char16_t* const kNames[] = {u"Start", u"End", u"AllDayEvent", u"IsRecurring", u"ReminderSet",
                                           u"DueDate", u"Complete", u"Importance", u"Subject", u"Location"};
  for (const char16_t* n : kNames)
    if (name == n) return true;
  return false;
}

// All terms must hold, and an empty list matches every entry. A term on a property the entry lacks
// fails it, so a DueDate term drops all appointments.
bool Matches(const StoreEntry& e, const std::vector<RestrictionTerm>& terms) {
  for (const RestrictionTerm& t : terms) {
    double number;
    if (const std::u16string* text = TextOf(e, t.property)) {
      if (!Compare(*text, t)) return false;
    } else if (!NumberOf(e, t.property, &number) || !Compare(number, t)) {
      return false;
    }
  }
  return true;
}

// Keeps the shared entries and the settings apart from view_, the list worked out from them. The
// setters only store a setting and drop the view; get_Count and Item build it again through View
// when it is next needed.
class ItemCollection final : public com::Object<IPOutlookItemCollection> {
 public:
  explicit ItemCollection(StoreEntries entries) : entries_(std::move(entries)) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid != IID_IUnknown) return NoObject(object);
    AddRef();
    *object = static_cast<IPOutlookItemCollection*>(this);
    return S_OK;
  }

  HRESULT Sort(const WCHAR* property, VARIANT_BOOL descending) override {
    SortKey key;
    // The key is parsed into a local first, so a bad property name leaves the current order and
    // view untouched.
    if (!property || !ParseSortKey(property, &key)) return E_INVALIDARG;
    key_ = key;
    descending_ = descending != VARIANT_FALSE;
    view_.reset();
    return S_OK;
  }

  HRESULT put_IncludeRecurrences(VARIANT_BOOL include) override {
    recurrences_ = include != VARIANT_FALSE;
    view_.reset();
    return S_OK;
  }

  HRESULT Restrict(const WCHAR* restriction, IPOutlookItemCollection** result) override {
    if (!result) return E_POINTER;
    *result = nullptr;
    std::vector<RestrictionTerm> terms;
    if (!restriction || !ParseRestriction(restriction, &terms)) return E_INVALIDARG;
    // Names are checked before any entry is looked at, so a misspelt one is an error and not an
    // empty collection.
    for (const RestrictionTerm& t : terms)
      if (!KnownProperty(t.property)) return E_INVALIDARG;
    // The new collection starts from the full entries, not from this one's view, and takes over
    // the settings as they are now. Later calls to Sort or put_IncludeRecurrences on either
    // collection do not affect the other.
    auto* restricted = new ItemCollection(entries_);
    restricted->key_ = key_;
    restricted->descending_ = descending_;
    restricted->recurrences_ = recurrences_;
    restricted->terms_ = terms_;
    // The new terms join those already in force, so restricting a restricted collection narrows it
    // further.
    restricted->terms_.insert(restricted->terms_.end(), terms.begin(), terms.end());
    *result = restricted;
    return S_OK;
  }

  HRESULT get_Count(int* count) override {
    if (!count) return E_POINTER;
    *count = static_cast<int>(View().size());
    return S_OK;
  }

  HRESULT Item(int index, IUnknown** item) override {
    if (!item) return E_POINTER;
    *item = nullptr;
    const std::vector<StoreEntry>& view = View();
    // Positions start at 1: with three items, 1 to 3 are valid and 3 reads view[2], while 0 and 4
    // give E_INVALIDARG.
    if (index < 1 || static_cast<size_t>(index) > view.size()) return E_INVALIDARG;
    *item = NewItemObject(view[static_cast<size_t>(index) - 1]);
    return S_OK;
  }

 private:
  // The items as the settings give them: occurrences, then the restriction, then the order.
  const std::vector<StoreEntry>& View() {
    if (view_) return *view_;
    // Occurrences are made before the restriction is applied, so a term on Start tests each
    // occurrence and not just the series. Today is read when the view is built, and a kept view
    // stays tied to that day until a setter drops it.
    std::vector<StoreEntry> all = recurrences_ ? WithOccurrences(*entries_, LocalToday()) : *entries_;
    auto view = std::make_unique<std::vector<StoreEntry>>();
    // The list is a private copy, so its entries can be moved out without touching the shared
    // ones.
    for (StoreEntry& e : all)
      if (Matches(e, terms_)) view->push_back(std::move(e));
    if (key_ != SortKey::None) {
      const SortKey key = key_;
      const bool down = descending_;
      // The stable sort keeps items with equal keys in the order they had before, in both
      // directions.
      std::stable_sort(view->begin(), view->end(), [key, down](const StoreEntry& a, const StoreEntry& b) {
        auto less = [key](const StoreEntry& x, const StoreEntry& y) {
          switch (key) {
            case SortKey::Start: return x.start < y.start;
            case SortKey::End: return x.end < y.end;
            case SortKey::DueDate: return x.due < y.due;
            case SortKey::Importance: return x.task.importance < y.task.importance;
            case SortKey::Subject: return *TextOf(x, u"Subject") < *TextOf(y, u"Subject");
            case SortKey::None: break;
          }
          return false;
        };
        // Descending swaps the arguments instead of negating the result. Negation would call two
        // equal items less than each other, which std::stable_sort does not allow.
        return down ? less(b, a) : less(a, b);
      });
    }
    // The view is stored only when it is complete. The reference returned holds until Sort or
    // put_IncludeRecurrences drops it.
    view_ = std::move(view);
    return *view_;
  }

  StoreEntries entries_;
  SortKey key_ = SortKey::None;
  bool descending_ = false;
  bool recurrences_ = false;
  std::vector<RestrictionTerm> terms_;
  std::unique_ptr<std::vector<StoreEntry>> view_;
};

}  // namespace

IPOutlookItemCollection* NewItemCollection(StoreEntries entries) { return new ItemCollection(std::move(entries)); }

// The entry's kind decides the class, and the object copies the entry. The cast names one
// interface base, through which the result then becomes the IUnknown pointer.
IUnknown* NewItemObject(const StoreEntry& entry) {
  if (entry.isTask) return static_cast<ITask*>(new Task(entry));
  return static_cast<IAppointment*>(new Appointment(entry));
}

}  // namespace platform::pim
