// The personal store's object model over the phone's store: the restriction texts it accepts
// (the watcher's own among them) and refuses, restrictions and sorting of a folder's items,
// the occurrences of a yearly all-day event with its pattern, and a folder that needs a logon.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/kernel/com.h"
#include "platform/pim/outlook.h"
#include "platform/pim/restriction.h"
#include "tests/support/test_device.h"

namespace {

using platform::pim::ParseRestriction;
using platform::pim::RestrictionTerm;

TEST(PimRestriction, TheGrammarsTexts) {
  struct Case {
    const char16_t* text;
    bool ok;
    size_t terms;
  };
  const Case cases[] = {
      {u"[End] > <46382 ", true, 1},  // the appointment export's text: "<" before the number, a trailing blank
      {u"[Complete] = FALSE", true, 1},
      {u"[Complete] = FALSE AND [DueDate] = <46383", true, 2},
      {u"[Start] >= 46382.5 AND [Start] < <46383>", true, 2},
      {u"[Subject] = \"Dentist\"", true, 1},
      {u"[Subject] <> \"Dentist", true, 1},  // the closing quote missing
      {u"[AllDayEvent] = TRUE", true, 1},
      {u"", false, 0},
      {u"[End]", false, 0},
      {u"[End] ~ 5", false, 0},
      {u"End > 5", false, 0},
      {u"[End > 5", false, 0},
      {u"[End] > ", false, 0},
      {u"[End] > 5 OR [Start] < 3", false, 0},
      {u"[End] > 5x", false, 0},
  };
  for (const Case& c : cases) {
    std::vector<RestrictionTerm> terms;
    const size_t length = std::char_traits<char16_t>::length(c.text);
    EXPECT_EQ(ParseRestriction(c.text, &terms), c.ok) << std::string(c.text, c.text + length);
    // The term count is compared only for accepted texts, so the 0 in a refused row is never
    // checked.
    if (c.ok) {
      EXPECT_EQ(terms.size(), c.terms);
    }
  }
  std::vector<RestrictionTerm> terms;
  // The stray "<" before the number must not change the operator: the term stays Greater, and the
  // fraction .25 survives.
  ASSERT_TRUE(ParseRestriction(u"[End] > <46382.25 ", &terms));
  EXPECT_EQ(terms[0].property, u"End");
  EXPECT_EQ(terms[0].op, platform::pim::CompareOp::Greater);
  EXPECT_DOUBLE_EQ(terms[0].number, 46382.25);
}

// Gives each test its own device and an application object that is not yet logged on. Tests add
// their data through phone and call Logon themselves, so that the refusal before the logon can be
// tested too.
class StoreObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phone.ok()) << phone.error();
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    void* created = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, &created), S_OK);
    app = static_cast<IPOutlookApp*>(created);
  }
  void TearDown() override {
    // app is still null when SetUp stopped early, as TearDown runs even then. The reference is
    // given back before COM is shut down.
    if (app) app->Release();
    CoUninitialize();
  }
  // Needs a successful Logon first. The caller owns the returned collection and must release it; a
  // null return means that a call failed, which has already been recorded as a test failure.
  IPOutlookItemCollection* Items(int folder) {
    IFolder* f = nullptr;
    EXPECT_EQ(app->GetDefaultFolder(folder, &f), S_OK);
    if (!f) return nullptr;
    IPOutlookItemCollection* items = nullptr;
    EXPECT_EQ(f->get_Items(&items), S_OK);
    // The folder is only a step on the way, so its reference is dropped here while the
    // collection's goes to the caller.
    f->Release();
    return items;
  }
  // Reads the subject of item i, counting from 1, and gives an empty string when there is no such
  // item. Any iid other than IID_ITask is treated as an appointment, so pass only those two.
  static std::u16string SubjectOf(IPOutlookItemCollection* items, int i, REFIID iid) {
    IUnknown* item = nullptr;
    if (FAILED(items->Item(i, &item)) || !item) return u"";
    void* object = nullptr;
    // The void pointer may be cast only to the interface that was asked for, which is why iid also
    // picks the branch below. The query adds its own reference, so item can be released at once.
    item->QueryInterface(iid, &object);
    item->Release();
    BSTR subject = nullptr;
    if (iid == IID_ITask) {
      static_cast<ITask*>(object)->get_Subject(&subject);
      static_cast<ITask*>(object)->Release();
    } else {
      static_cast<IAppointment*>(object)->get_Subject(&subject);
      static_cast<IAppointment*>(object)->Release();
    }
    // The text is copied before the BSTR is freed; a null BSTR counts as an empty subject.
    std::u16string s = subject ? subject : u"";
    SysFreeString(subject);
    return s;
  }
  testing_support::TestDevice phone;
  IPOutlookApp* app = nullptr;
};

TEST_F(StoreObjects, AFolderNeedsTheLogonAndOnlyTheTwoFoldersExist) {
  IFolder* f = nullptr;
  EXPECT_EQ(app->GetDefaultFolder(olFolderCalendar, &f), E_FAIL);
  ASSERT_EQ(app->Logon(0), S_OK);
  EXPECT_EQ(app->GetDefaultFolder(10, &f), E_INVALIDARG);
  // f was null from the start, so this shows that neither failed call stored a pointer in it.
  EXPECT_EQ(f, nullptr);
}

TEST_F(StoreObjects, TasksAreRestrictedAndSortedByDueDate) {
  // The tasks are added out of due order, +3 days before +1, so that the order checked below can
  // come only from Sort.
  phone.CtlOk({"pim", "task", "add", "Later", "--due", "today+3"});
  phone.CtlOk({"pim", "task", "add", "Done", "--due", "today", "--complete"});
  phone.CtlOk({"pim", "task", "add", "Soon", "--due", "today+1"});
  ASSERT_EQ(app->Logon(0), S_OK);
  IPOutlookItemCollection* items = Items(olFolderTasks);
  ASSERT_NE(items, nullptr);
  IPOutlookItemCollection* open = nullptr;
  EXPECT_EQ(items->Restrict(u"[Colour] = 1", &open), E_INVALIDARG);
  EXPECT_EQ(open, nullptr);
  ASSERT_EQ(items->Restrict(u"[Complete] = FALSE", &open), S_OK);
  // VARIANT_FALSE means not descending, so the earliest due date comes first.
  ASSERT_EQ(open->Sort(u"[DueDate]", VARIANT_FALSE), S_OK);
  int n = 0;
  ASSERT_EQ(open->get_Count(&n), S_OK);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(SubjectOf(open, 1, IID_ITask), u"Soon");
  EXPECT_EQ(SubjectOf(open, 2, IID_ITask), u"Later");
  IUnknown* none = nullptr;
  EXPECT_EQ(open->Item(3, &none), E_INVALIDARG);
  open->Release();
  items->Release();
}

TEST_F(StoreObjects, AYearlyEventsOccurrencesAreItemsWithTheFirstDayAsTheirPattern) {
  phone.CtlOk({"pim", "appointment", "add", "2000-03-01", "2000-03-02", "Anniversary", "--all-day", "--repeat",
               "yearly"});
  ASSERT_EQ(app->Logon(0), S_OK);
  IPOutlookItemCollection* items = Items(olFolderCalendar);
  ASSERT_NE(items, nullptr);
  int masters = 0;
  items->get_Count(&masters);
  EXPECT_EQ(masters, 1);
  // Until this is set the collection counts the yearly event once, as its single master;
  // afterwards it counts the occurrences instead.
  ASSERT_EQ(items->put_IncludeRecurrences(VARIANT_TRUE), S_OK);
  int n = 0;
  items->get_Count(&n);
  // About a year back to two years ahead: three or four first days of March.
  EXPECT_GE(n, 3);
  EXPECT_LE(n, 4);
  IUnknown* item = nullptr;
  // Items count from 1, so n is the last one.
  ASSERT_EQ(items->Item(n, &item), S_OK);
  void* object = nullptr;
  ASSERT_EQ(item->QueryInterface(IID_IAppointment, &object), S_OK);
  item->Release();
  auto* a = static_cast<IAppointment*>(object);
  DATE start = 0, end = 0;
  a->get_Start(&start);
  a->get_End(&end);
  // A DATE counts in days, so 1.0 is exactly one whole day, from 1 March to 2 March.
  EXPECT_DOUBLE_EQ(end - start, 1.0);
  SYSTEMTIME st;
  VariantTimeToSystemTime(start, &st);
  EXPECT_EQ(st.wMonth, 3);
  EXPECT_EQ(st.wDay, 1);
  IRecurrencePattern* pattern = nullptr;
  ASSERT_EQ(a->GetRecurrencePattern(&pattern), S_OK);
  LONG type = 0;
  DATE first = 0;
  pattern->get_RecurrenceType(&type);
  pattern->get_PatternStartDate(&first);
  EXPECT_EQ(type, olRecursYearly);
  // st is reused here for the pattern's start. The year 2000 is that of the event as it was added,
  // far before the occurrences listed above.
  VariantTimeToSystemTime(first, &st);
  EXPECT_EQ(st.wYear, 2000);
  pattern->Release();
  a->Release();
  items->Release();
}

}  // namespace
