// The caller's name: the number-matching rule of the SIM book, the SIM cache loaded from the
// phone's card (its limits, gaps and failed reads, a card taken out) and reloaded when the card
// reports a change while lookups run on another thread, and the lookup over the contacts first.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/utf.h"
#include "library/caller_values.h"
#include "library/debug_on.h"
#include "platform/registry/registry.h"
#include "tests/support/eventually.h"
#include "tests/watcher/watcher_phone.h"
#include "watcher/caller_lookup.h"
#include "watcher/poom_session.h"
#include "watcher/sim_phonebook.h"

namespace {

using testing_support::Eventually;
using watcher_tests::WatcherPhone;

std::string IncomingName() {
  WCHAR text[300] = {};
  if (FAILED(RegistryGetString(HKEY_CURRENT_USER, kConfigurationKey, kIncomingNameValue, text, 300))) return "<none>";
  return base::Utf16ToUtf8(text);
}

void ClearIncomingName() { RegistrySetString(HKEY_CURRENT_USER, kConfigurationKey, kIncomingNameValue, u""); }

std::string SimLookup(const char* number) {
  ClearIncomingName();
  LookupSimName(base::Utf8ToUtf16(number).c_str());
  return IncomingName();
}

TEST(MatchPhoneNumber, PrefixesOfUpToThreeCharactersOnTheCallersSide) {
  struct Case {
    const char16_t* sim;
    const char16_t* caller;
    bool match;
  };
  const Case cases[] = {
      {u"612345678", u"612345678", true},      // equal
      {u"612345678", u"+49612345678", true},   // a three-character prefix
      {u"612345678", u"0612345678", true},     // one character
      {u"612345678", u"+490612345678", false}, // four characters
      {u"+49612345678", u"612345678", false},  // the SIM entry carries the prefix
      {u"612345678", u"612345679", false},
      {u"5", u"5", true},                      // one character: only the same number
      {u"5", u"15", false},
      {u"45", u"145", true},
      {u"", u"", false},                       // a withheld caller matches no empty entry
      {u"", u"1", false},
      {u"12", u"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchPhoneNumber(c.sim, c.caller), c.match)
        << base::Utf16ToUtf8(c.sim) << " / " << base::Utf16ToUtf8(c.caller);
}

class CallerLookup : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(phone.ok()) << phone.error(); }
  void TearDown() override {
    ReleaseSim();
    PoomLogoff();
  }
  void Sim(const std::vector<std::string>& args) {
    std::vector<std::string> line = {"sim"};
    line.insert(line.end(), args.begin(), args.end());
    device::CtlResult r = phone.Ctl(line);
    ASSERT_TRUE(r.ok) << r.text;
  }
  void Pim(const std::vector<std::string>& args) {
    std::vector<std::string> line = {"pim"};
    line.insert(line.end(), args.begin(), args.end());
    device::CtlResult r = phone.Ctl(line);
    ASSERT_TRUE(r.ok) << r.text;
  }
  WatcherPhone phone;
};

TEST_F(CallerLookup, TheSimBooksFirstMatchingEntryNamesTheCaller) {
  Sim({"add", "1", "612345678", "Office"});
  Sim({"add", "2", "0612345678", "Office again"});
  Sim({"add", "3", "5", "Short"});
  LoadSimPhonebook();
  EXPECT_EQ(SimLookup("+49612345678"), "Office");  // both match: the lower index wins
  EXPECT_EQ(SimLookup("5"), "Short");
  EXPECT_EQ(SimLookup("15"), "");
  EXPECT_EQ(SimLookup("+490612345678"), "Office again");
}

TEST_F(CallerLookup, EntriesAreCutAndOnlyTheFirst255Cached) {
  const std::string longName(40, 'N');
  Sim({"add", "1", "1234567890123456789012345678901234", longName});
  for (int i = 2; i <= 256; ++i) Sim({"add", std::to_string(i), "9" + std::to_string(1000 + i), "E" + std::to_string(i)});
  LoadSimPhonebook();
  std::shared_ptr<const SimCache> cache = CurrentSimCache();
  EXPECT_EQ(cache->SimEntryCount, 255);
  EXPECT_EQ(base::Utf16ToUtf8(cache->SimNames[0]), std::string(29, 'N'));
  EXPECT_EQ(base::Utf16ToUtf8(cache->SimNumbers[0]), "12345678901234567890123456789");
  EXPECT_EQ(SimLookup("91255"), "E255");
  EXPECT_EQ(SimLookup("91256"), "");  // entry 256 is not in the cache
}

TEST_F(CallerLookup, ABookWithGapsGivesItsFirstIndexesAndAnEmptySlotForAFreeOne) {
  Sim({"add", "1", "111111", "One"});
  Sim({"add", "3", "333333", "Three"});
  LoadSimPhonebook();
  std::shared_ptr<const SimCache> cache = CurrentSimCache();
  ASSERT_EQ(cache->SimEntryCount, 2);  // the used count: indexes 1 and 2 are read
  EXPECT_EQ(base::Utf16ToUtf8(cache->SimNames[1]), "");
  EXPECT_EQ(base::Utf16ToUtf8(cache->SimNumbers[1]), "");
  EXPECT_EQ(SimLookup("111111"), "One");
  EXPECT_EQ(SimLookup("333333"), "");
  EXPECT_EQ(SimLookup(""), "");  // the empty slot does not name a withheld caller
}

TEST_F(CallerLookup, WithoutTheCardTheCacheStaysAsItWas) {
  Sim({"add", "1", "111111", "One"});
  LoadSimPhonebook();
  Sim({"absent"});
  LoadSimPhonebook();
  EXPECT_EQ(SimLookup("111111"), "One");
}

TEST_F(CallerLookup, AChangeOnTheCardReloadsTheCacheWhileLookupsGoOn) {
  Sim({"add", "1", "111111", "One"});
  LoadSimPhonebook();
  std::atomic<bool> stop{false};
  std::atomic<int> lookups{0};
  // The window thread's lookups, against the reloads on the SIM manager's thread.
  std::thread window([&] {
    while (!stop) {
      std::shared_ptr<const SimCache> cache = CurrentSimCache();
      for (int i = 0; i < cache->SimEntryCount; ++i) MatchPhoneNumber(cache->SimNumbers[i], u"222222");
      ++lookups;
    }
  });
  for (int i = 2; i <= 20; ++i) Sim({"add", std::to_string(i), std::to_string(200000 + i), "N" + std::to_string(i)});
  Sim({"add", "21", "222222", "Two"});
  EXPECT_TRUE(Eventually([] { return CurrentSimCache()->SimEntryCount == 21; }));
  stop = true;
  window.join();
  EXPECT_GT(lookups.load(), 0);
  EXPECT_EQ(SimLookup("222222"), "Two");
  Sim({"delete", "21"});
  EXPECT_TRUE(Eventually([] { return CurrentSimCache()->SimEntryCount == 20; }));
  EXPECT_EQ(SimLookup("222222"), "");
}

TEST_F(CallerLookup, AContactNamesTheCallerBeforeTheSim) {
  Pim({"contact", "add", "Anna Berg", "--phone", "home:+49 30 1234567", "--phone", "mobile:+491701112233"});
  Sim({"add", "1", "1701112233", "Anna on the SIM"});
  Sim({"add", "2", "5550001", "Only on the SIM"});
  LoadSimPhonebook();
  struct Case {
    const char16_t* number;
    const char* name;
  };
  const Case cases[] = {
      {u"+491701112233", "Anna Berg"},  // a contact is never looked up on the SIM
      {u"01701112233", "Anna Berg"},    // the store compares the last eight digits
      {u"0301234567", "Anna Berg"},
      {u"5550001", "Only on the SIM"},
      {u"5550002", ""},
      {u"", ""},                        // withheld: no contact, no SIM name
  };
  for (const Case& c : cases) {
    ClearIncomingName();
    LookupCallerName(nullptr, c.number);
    EXPECT_EQ(IncomingName(), c.name) << base::Utf16ToUtf8(c.number);
  }
}

}  // namespace
