// The personal store's contact search by number, e-mail address and file-as name (the name, the kind of the number that
// matched, the picture's stream with the file's bytes), and the SIM manager: a card's status
// and entries, a free index and a card taken out, and the notices of changes that reach the
// callback on a thread of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/utf.h"
#include "platform/imaging/stream.h"
#include "platform/kernel/com.h"
#include "platform/kernel/modules.h"
#include "platform/pim/contacts.h"
#include "platform/sim/sim.h"
#include "tests/support/eventually.h"
#include "tests/support/test_device.h"

namespace {

using testing_support::TestDevice;

// Reads to the end in pieces of 7 bytes, so the 30-byte picture takes several reads, the last of
// them short. Reaching the end may still count as success, so a read of 0 bytes also stops the
// loop. The caller keeps its reference to the stream.
std::string ReadAll(IStream* stream) {
  std::string out;
  char buffer[7];
  ULONG read = 0;
  while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read > 0) out.append(buffer, read);
  return out;
}

TEST(ContactSearch, FindsTheContactOfANumberWithItsNameKindAndPicture) {
  TestDevice phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  const std::string picture = phone.root() + "/face.jpg";
  // The length 30 is given explicitly because the text contains a zero byte, at which a plain
  // literal would end. The temporary stream closes the file at the end of this statement, so it is
  // complete before the contact is added.
  std::ofstream(picture, std::ios::binary) << std::string("\xFF\xD8 picture bytes\0 after a zero", 30);
  phone.CtlOk({"pim", "contact", "add", "Anna Berg", "--phone", "work:+49 30 1234567", "--phone",
               "mobile:01701112233", "--picture", picture});
  phone.CtlOk({"pim", "contact", "add", "Bo", "--phone", "home:555"});
  HMODULE store = LoadLibraryW(u"pimstore.dll");
  ASSERT_NE(store, nullptr);
  // The search function is exported by ordinal, here 10, so it is fetched by number and not by
  // name.
  auto find = reinterpret_cast<FindMatchingContactProc>(GetProcAddressW(store, MAKEINTRESOURCEW(10)));
  ASSERT_NE(find, nullptr);
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
  void* created = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, &created), S_OK);
  auto* app = static_cast<IPOutlookApp*>(created);

  IItem* item = nullptr;
  CEPROPID matched = 0;
  // The stored number is 01701112233 and the search uses its international form: +49 replaces the
  // leading 0. The contact also has a work number, so matched must name the mobile one.
  ASSERT_EQ(find(app, u"+491701112233", FMCF_FINDPHONE, &item, &matched), S_OK);
  EXPECT_EQ(matched, PIMPR_MOBILE_TELEPHONE_NUMBER);
  void* object = nullptr;
  // QueryInterface adds a reference of its own, so contact and item are released separately.
  ASSERT_EQ(item->QueryInterface(IID_IContact, &object), S_OK);
  auto* contact = static_cast<IContact*>(object);
  BSTR name = nullptr;
  ASSERT_EQ(contact->get_FileAs(&name), S_OK);
  EXPECT_EQ(base::Utf16ToUtf8(name), "Anna Berg");
  SysFreeString(name);
  contact->Release();
  IStream* stream = nullptr;
  ASSERT_EQ(item->OpenProperty(PIMPR_PICTURE, 0x80000000u, &stream), S_OK);
  EXPECT_EQ(ReadAll(stream), std::string("\xFF\xD8 picture bytes\0 after a zero", 30));
  stream->Release();
  // The next search writes a new pointer into item, so this reference has to be given up first.
  item->Release();

  ASSERT_EQ(find(app, u"555", FMCF_FINDPHONE, &item, &matched), S_OK);
  EXPECT_EQ(matched, PIMPR_HOME_TELEPHONE_NUMBER);
  // The variable still holds the pointer released above; the null check that follows shows that a
  // failed OpenProperty clears it.
  EXPECT_NE(item->OpenProperty(PIMPR_PICTURE, 0x80000000u, &stream), S_OK);  // no picture
  EXPECT_EQ(stream, nullptr);
  item->Release();

  for (const char16_t* none : {u"556", u"", u"unknown"}) {
    // The pointer 1 and the value 7 are markers that are never used as an object. They show that a
    // failed search resets both outputs and does not merely leave them alone.
    item = reinterpret_cast<IItem*>(1);
    matched = 7;
    EXPECT_NE(find(app, none, FMCF_FINDPHONE, &item, &matched), S_OK);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(matched, 0u);
  }
  // A number search does not find a contact by its name.
  EXPECT_NE(find(app, u"Anna Berg", FMCF_FINDPHONE, &item, &matched), S_OK);
  // The objects go before the library and COM they came from; reversing this order could leave a
  // Release running in unloaded code.
  app->Release();
  FreeLibrary(store);
  CoUninitialize();
}

TEST(ContactSearch, FindsAContactByItsAddressOrTheNameItIsFiledAsOnlyWhenAsked) {
  TestDevice phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  // The address is stored with capitals and searched with different ones, while the listing at the
  // end must still show it as it was typed.
  phone.CtlOk({"pim", "contact", "add", "Anna Berg", "--phone", "mobile:0170111", "--email", "Anna@Example.org"});
  phone.CtlOk({"pim", "contact", "add", "Bo Lind", "--fileas", "Lind, Bo"});
  HMODULE store = LoadLibraryW(u"pimstore.dll");
  ASSERT_NE(store, nullptr);
  auto find = reinterpret_cast<FindMatchingContactProc>(GetProcAddressW(store, MAKEINTRESOURCEW(10)));
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
  void* created = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, &created), S_OK);
  auto* app = static_cast<IPOutlookApp*>(created);
  struct Case {
    const char16_t* text;
    DWORD kind;
    const char* name;  // nullptr: no match
    CEPROPID matched;
  };
  // The kinds can be combined, and only those asked for are searched: the address is not found
  // under phone and file-as together. The last row matters because Bo Lind has no address, and an
  // empty text must not match an empty field.
  const Case cases[] = {
      {u"anna@example.ORG", FMCF_FINDEMAIL, "Anna Berg", PIMPR_EMAIL1_ADDRESS},
      {u"anna berg", FMCF_FINDFILEAS, "Anna Berg", PIMPR_FILEAS},  // filed as its display name
      {u"Lind, Bo", FMCF_FINDFILEAS, "Bo Lind", PIMPR_FILEAS},
      {u"Bo Lind", FMCF_FINDFILEAS, nullptr, 0},  // filed as another name
      {u"anna@example.org", FMCF_FINDPHONE | FMCF_FINDFILEAS, nullptr, 0},
      {u"0170111", FMCF_FINDPHONE | FMCF_FINDEMAIL, "Anna Berg", PIMPR_MOBILE_TELEPHONE_NUMBER},
      {u"Anna Berg", FMCF_FINDEMAIL, nullptr, 0},
      {u"", FMCF_FINDEMAIL | FMCF_FINDFILEAS, nullptr, 0},
  };
  for (const Case& c : cases) {
    IItem* item = nullptr;
    CEPROPID matched = 0;
    const HRESULT hr = find(app, c.text, c.kind, &item, &matched);
    const std::string text = base::Utf16ToUtf8(c.text);
    if (!c.name) {
      EXPECT_NE(hr, S_OK) << text;
      EXPECT_EQ(item, nullptr) << text;
      // Nothing was handed out, so there is nothing to release.
      continue;
    }
    ASSERT_EQ(hr, S_OK) << text;
    EXPECT_EQ(matched, c.matched) << text;
    void* object = nullptr;
    ASSERT_EQ(item->QueryInterface(IID_IContact, &object), S_OK);
    BSTR name = nullptr;
    ASSERT_EQ(static_cast<IContact*>(object)->get_FileAs(&name), S_OK);
    // The contact found as "Lind, Bo" still gives its display name "Bo Lind" here, so the search
    // text and the expected name differ in that row.
    EXPECT_EQ(base::Utf16ToUtf8(name), c.name) << text;
    SysFreeString(name);
    static_cast<IContact*>(object)->Release();
    item->Release();
  }
  // The address and the file-as name outlast the device (the store's file).
  EXPECT_NE(phone.CtlOk({"pim", "list"}).find("email:Anna@Example.org"), std::string::npos);
  EXPECT_NE(phone.CtlOk({"pim", "list"}).find("fileas:\"Lind, Bo\""), std::string::npos);
  app->Release();
  FreeLibrary(store);
  CoUninitialize();
}

// Filled by the callback on the SIM manager's thread and read by the test, so each access to the
// other fields takes m first.
struct Notices {
  std::mutex m;
  std::vector<std::pair<DWORD, DWORD>> seen;  // (code, index)
  std::thread::id thread;
  DWORD parameter = 0;
};
// Global because the callback is a plain function that carries only a DWORD of context. Another
// test that registers Record would add to the same list and would have to empty it first.
Notices notices;

void Record(DWORD code, const void* data, DWORD size, DWORD parameter) {
  std::lock_guard<std::mutex> g(notices.m);
  // The data is read as an index only when its size is that of a DWORD; a notice with other data
  // is kept with index 0.
  notices.seen.emplace_back(code, size == sizeof(DWORD) ? *static_cast<const DWORD*>(data) : 0);
  notices.thread = std::this_thread::get_id();
  notices.parameter = parameter;
}

// Entries 1 and 4 are stored before SimInitialize registers the callback, so they bring no
// notices; only the later add and delete are expected in the list.
TEST(SimManager, ReadsThePhoneBookAndTellsItsChangesOnItsOwnThread) {
  TestDevice phone;
  ASSERT_TRUE(phone.ok()) << phone.error();
  phone.CtlOk({"sim", "add", "1", "612345678", "Office"});
  phone.CtlOk({"sim", "add", "4", "+4930", "Home"});
  HSIM sim = nullptr;
  ASSERT_EQ(SimInitialize(SIM_INIT_SIMCARD_NOTIFICATIONS, Record, 0x5151, &sim), S_OK);
  DWORD used = 0, total = 0;
  ASSERT_EQ(SimGetPhonebookStatus(sim, SIM_PBSTORAGE_SIM, &used, &total), S_OK);
  // Used counts the stored entries, not the highest index: with 1 and 4 taken it is 2.
  EXPECT_EQ(used, 2u);
  EXPECT_EQ(total, 500u);
  SIMPHONEBOOKENTRY entry{};
  ASSERT_EQ(SimReadPhonebookEntry(sim, SIM_PBSTORAGE_SIM, 4, &entry), S_OK);
  EXPECT_EQ(base::Utf16ToUtf8(entry.lpszAddress), "+4930");
  EXPECT_EQ(base::Utf16ToUtf8(entry.lpszText), "Home");
  // Index 2 lies between two stored entries, so this shows that a gap is reported as such and that
  // reading does not slip on to entry 4.
  EXPECT_EQ(SimReadPhonebookEntry(sim, SIM_PBSTORAGE_SIM, 2, &entry), SIM_E_NOTFOUND);
  EXPECT_EQ(base::Utf16ToUtf8(entry.lpszText), "Home");  // left as it was
  EXPECT_NE(SimReadPhonebookEntry(sim, SIM_PBSTORAGE_SIM, 0, &entry), S_OK);

  phone.CtlOk({"sim", "add", "2", "777", "New"});
  phone.CtlOk({"sim", "delete", "1"});
  // The notices arrive some time after the commands return, so the test polls. The lock is taken
  // anew for each look and dropped in between, which lets the callback add its entry.
  EXPECT_TRUE(testing_support::Eventually([] {
    std::lock_guard<std::mutex> g(notices.m);
    return notices.seen.size() == 2;
  }));
  {
    // The block limits how long the lock is held. The notices must come in the order of the
    // commands: index 2 stored, then index 1 deleted.
    std::lock_guard<std::mutex> g(notices.m);
    EXPECT_EQ(notices.seen[0], std::make_pair(DWORD{SIM_NOTIFY_PBE_STORED}, DWORD{2}));
    EXPECT_EQ(notices.seen[1], std::make_pair(DWORD{SIM_NOTIFY_PBE_DELETED}, DWORD{1}));
    EXPECT_NE(notices.thread, std::this_thread::get_id());
    EXPECT_EQ(notices.parameter, 0x5151u);
  }

  phone.CtlOk({"sim", "absent"});
  // The handle is still valid without a card, so the error is SIM_E_NOSIM; after SimDeinitialize
  // the same call gives E_INVALIDARG.
  EXPECT_EQ(SimGetPhonebookStatus(sim, SIM_PBSTORAGE_SIM, &used, &total), SIM_E_NOSIM);
  EXPECT_NE(SimReadPhonebookEntry(sim, SIM_PBSTORAGE_SIM, 4, &entry), S_OK);
  EXPECT_EQ(SimDeinitialize(sim), S_OK);
  // The ended handle is recognised and refused, so a second SimDeinitialize is an error and not a
  // silent success.
  EXPECT_EQ(SimDeinitialize(sim), E_INVALIDARG);
  EXPECT_EQ(SimGetPhonebookStatus(sim, SIM_PBSTORAGE_SIM, &used, &total), E_INVALIDARG);
}

}  // namespace
