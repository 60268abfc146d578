// The registry calls against an in-process device: exact-size reads, strings with and
// without terminator, the shell helpers' rules, dispositions, handles and listings.
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/kernel/errors.h"
#include "platform/link/device_link.h"
#include "tests/support/shared_device.h"

namespace {

// Fixture that gives each test an open handle, key_, to an HKCU key named after the test, and the
// same key as text in path_ for calls that start from a root. TearDown closes the handle but
// leaves the key. Separate keys matter for the listing tests, which expect exactly the names they
// wrote themselves.
class RegistryTest : public testing_support::SharedDeviceTest<RegistryTest> {
 protected:
  void SetUp() override {
    SharedDeviceTest::SetUp();
    // An ASSERT that fails inside the base SetUp returns only from that function, so the failure
    // has to be looked for here before the device is used.
    if (HasFatalFailure()) return;
    // Each test works under a key of its own.
    std::u16string name;
    // Test names are C++ identifiers in plain ASCII, so widening them one char at a time gives
    // correct UTF-16.
    for (char c : std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())) name += c;
    path_ = u"Software\\RegistryTest\\" + name;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                              &disposition),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, when key_ may still be null.
    if (key_) RegCloseKey(key_);
  }

  // Takes the vector by value so that tests can pass a braced byte list. An empty list stores a
  // value of 0 bytes.
  LONG SetBytes(const char16_t* name, DWORD type, std::vector<uint8_t> data) {
    return RegSetValueExW(key_, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
  }
  // The test's key in the form the device's own command takes, with the root spelled HKCU.
  // Narrowing each unit loses nothing because path_ is ASCII.
  std::string KeyText() const {
    std::string s = "HKCU\\";
    for (char16_t c : path_) s += static_cast<char>(c);
    return s;
  }

  std::u16string path_;
  HKEY key_ = nullptr;
};

struct ReadCase {
  const char* what;
  bool nullData;
  DWORD bufferSize;
  LONG result;
  // The full size of the value even when the buffer was too small, so a caller can allocate that
  // much and ask again.
  DWORD reportedSize;
  size_t copied;  // bytes of the value that reach the buffer
};

TEST_F(RegistryTest, QueryValueReadsExactSizes) {
  ASSERT_EQ(SetBytes(u"Four", REG_BINARY, {1, 2, 3, 4}), ERROR_SUCCESS);
  const ReadCase cases[] = {
      {"null data gives the size", true, 0, ERROR_SUCCESS, 4, 0},
      {"a buffer one short", false, 3, ERROR_MORE_DATA, 4, 0},
      {"an empty buffer", false, 0, ERROR_MORE_DATA, 4, 0},
      {"the exact size", false, 4, ERROR_SUCCESS, 4, 4},
      {"a larger buffer", false, 8, ERROR_SUCCESS, 4, 4},
  };
  for (const auto& c : cases) {
    uint8_t buffer[8];
    // 0xEE differs from the stored bytes 1 to 4, so a single byte written by mistake shows up.
    std::memset(buffer, 0xEE, sizeof buffer);
    DWORD size = c.bufferSize, type = 99;
    // The value was written as "Four" and is asked for as "four": names match without regard to
    // case.
    EXPECT_EQ(RegQueryValueExW(key_, u"four", nullptr, &type, c.nullData ? nullptr : buffer, &size), c.result)
        << c.what;
    EXPECT_EQ(size, c.reportedSize) << c.what;
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY)) << c.what;
    // A read copies the whole value or nothing. With room for 3 all eight bytes stay 0xEE; with
    // room for 8 the first four become 1, 2, 3, 4 and the rest stay 0xEE.
    for (size_t i = 0; i < sizeof buffer; ++i)
      EXPECT_EQ(buffer[i], i < c.copied ? static_cast<uint8_t>(i + 1) : 0xEE) << c.what << " byte " << i;
  }

  // Missing: 2, and nothing written.
  uint8_t buffer[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  DWORD size = 4, type = 99;
  EXPECT_EQ(RegQueryValueExW(key_, u"Absent", nullptr, &type, buffer, &size), ERROR_FILE_NOT_FOUND);
  // A missing value leaves the caller's size and type as they were, so neither can be used unless
  // the result has been checked.
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(type, 99u);
  EXPECT_EQ(buffer[0], 0xEE);
  // Data without a size is refused.
  EXPECT_EQ(RegQueryValueExW(key_, u"Four", nullptr, &type, buffer, nullptr), ERROR_INVALID_PARAMETER);
  // The size alone, or nothing at all.
  size = 0;
  // With no data pointer the incoming size of 0 is not taken as a short buffer, so this succeeds
  // instead of giving ERROR_MORE_DATA.
  EXPECT_EQ(RegQueryValueExW(key_, u"Four", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(RegQueryValueExW(key_, u"Four", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);

  // A value of 0 bytes.
  ASSERT_EQ(RegSetValueExW(key_, u"Empty", 0, REG_SZ, nullptr, 0), ERROR_SUCCESS);
  size = 4;
  EXPECT_EQ(RegQueryValueExW(key_, u"Empty", nullptr, &type, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(buffer[0], 0xEE);
}

TEST_F(RegistryTest, StringsKeepOrLackTheirTerminatorAsWritten) {
  const char16_t with[] = u"abc";
  // Sizes are in bytes: 6 stores the three units of "abc" alone, 8 stores the terminator as well.
  ASSERT_EQ(RegSetValueExW(key_, u"Bare", 0, REG_SZ, reinterpret_cast<const BYTE*>(with), 6), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key_, u"Terminated", 0, REG_SZ, reinterpret_cast<const BYTE*>(with), 8), ERROR_SUCCESS);

  WCHAR buffer[8];
  for (auto& c : buffer) c = 0xFFFF;
  DWORD size = sizeof buffer, type = 0;
  ASSERT_EQ(RegQueryValueExW(key_, u"Bare", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 6u);
  // The length is given explicitly because the bytes read back have no terminator to stop at.
  EXPECT_EQ(std::u16string(buffer, 3), u"abc");
  EXPECT_EQ(buffer[3], 0xFFFF) << "nothing added after the stored bytes";
  size = sizeof buffer;
  ASSERT_EQ(RegQueryValueExW(key_, u"Terminated", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(buffer[3], 0);

  // The device sees exactly these forms.
  EXPECT_EQ(device().CtlOk({"reg", "get", KeyText(), "Bare"}), "sz abc");
  // The device prints "sz0" for a string stored with its terminator and "sz" for one without.
  EXPECT_EQ(device().CtlOk({"reg", "get", KeyText(), "Terminated"}), "sz0 abc");

  // RegistryGetString terminates either form and cuts to cch-1 units.
  WCHAR text[10];
  ASSERT_EQ(RegistryGetString(HKEY_CURRENT_USER, path_.c_str(), u"Bare", text, 10), S_OK);
  EXPECT_EQ(std::u16string(text), u"abc");
  ASSERT_EQ(RegistryGetString(key_, nullptr, u"Terminated", text, 10), S_OK);
  EXPECT_EQ(std::u16string(text), u"abc");
  for (auto& c : text) c = 0xFFFF;
  // Room for 3 units gives "ab" and a terminator. The cut is still reported as S_OK, so the result
  // does not tell a caller that text was lost.
  ASSERT_EQ(RegistryGetString(key_, nullptr, u"Bare", text, 3), S_OK);
  EXPECT_EQ(std::u16string(text), u"ab");
  EXPECT_EQ(text[3], 0xFFFF);
  ASSERT_EQ(RegSetValueExW(key_, u"Empty", 0, REG_SZ, nullptr, 0), ERROR_SUCCESS);
  ASSERT_EQ(RegistryGetString(key_, nullptr, u"Empty", text, 10), S_OK);
  EXPECT_EQ(text[0], 0);

  // RegistrySetString writes REG_SZ with its terminator, making the key.
  ASSERT_EQ(RegistrySetString(key_, u"Made\\Here", u"Path", u"\\My Documents\\x.jpg"), S_OK);
  EXPECT_EQ(device().CtlOk({"reg", "get", KeyText() + "\\Made\\Here", "Path"}), "sz0 \\My Documents\\x.jpg");
  size = 0;
  HKEY made = nullptr;
  ASSERT_EQ(RegOpenKeyExW(key_, u"made\\here", 0, KEY_READ, &made), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(made, u"path", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  // sizeof counts the literal's terminator: 19 units of text and one zero make 20 units, or 40
  // bytes.
  EXPECT_EQ(size, sizeof(u"\\My Documents\\x.jpg"));
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  RegCloseKey(made);
}

TEST_F(RegistryTest, RegistryGetStringFailsWithoutTouchingTheBuffer) {
  ASSERT_EQ(SetBytes(u"Number", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
  // Holds a terminated "xy" so that the last check can compare it as a string after all four
  // failed calls.
  WCHAR text[4] = {u'x', u'y', 0, 0};
  EXPECT_TRUE(FAILED(RegistryGetString(key_, nullptr, u"Absent", text, 4)));
  EXPECT_TRUE(FAILED(RegistryGetString(key_, u"NoSuchKey", u"Absent", text, 4)));
  EXPECT_TRUE(FAILED(RegistryGetString(key_, nullptr, u"Number", text, 4)));
  // A length of 0 leaves no room even for a terminator and has an error code of its own.
  EXPECT_EQ(RegistryGetString(key_, nullptr, u"Number", text, 0), E_INVALIDARG);
  EXPECT_EQ(std::u16string(text), u"xy");
}

struct DwordCase {
  const char* what;
  // The length decides, not the type: four REG_BINARY bytes are read as a number, while two
  // REG_DWORD bytes are refused.
  DWORD type;
  std::vector<uint8_t> data;
  bool reads;
};

TEST_F(RegistryTest, RegistryGetDwordReadsFourBytesOnly) {
  const DwordCase cases[] = {
      {"a dword", REG_DWORD, {0x2A, 0, 0, 0}, true},
      {"four binary bytes", REG_BINARY, {0x2A, 0, 0, 0}, true},
      {"a one-byte switch", REG_BINARY, {1}, false},
      {"two bytes", REG_DWORD, {1, 0}, false},
      {"eight bytes", REG_BINARY, {1, 0, 0, 0, 0, 0, 0, 0}, false},
      {"nothing", REG_DWORD, {}, false},
  };
  for (const auto& c : cases) {
    // Each row overwrites the same value, replacing its type and length along with its bytes.
    ASSERT_EQ(SetBytes(u"V", c.type, c.data), ERROR_SUCCESS) << c.what;
    // 7 is in none of the rows, so finding it afterwards proves that a failed read left the output
    // alone. The rows that succeed give 0x2A, from the little-endian bytes 2A 00 00 00.
    DWORD value = 7;
    HRESULT hr = RegistryGetDWORD(HKEY_CURRENT_USER, path_.c_str(), u"V", &value);
    EXPECT_EQ(SUCCEEDED(hr), c.reads) << c.what;
    EXPECT_EQ(value, c.reads ? 0x2Au : 7u) << c.what;
  }
  DWORD value = 7;
  EXPECT_TRUE(FAILED(RegistryGetDWORD(key_, nullptr, u"Absent", &value)));
  EXPECT_TRUE(FAILED(RegistryGetDWORD(key_, u"NoSuchKey", u"V", &value)));
  EXPECT_EQ(value, 7u);

  ASSERT_EQ(RegistrySetDWORD(key_, u"Sub", u"Count", 42), S_OK);
  EXPECT_EQ(device().CtlOk({"reg", "get", KeyText() + "\\Sub", "Count"}), "dword 0x0000002A 42");
  ASSERT_EQ(RegistryGetDWORD(key_, u"Sub", u"count", &value), S_OK);
  EXPECT_EQ(value, 42u);
}

TEST_F(RegistryTest, CreateReportsDispositionAndMakesIntermediateKeys) {
  HKEY a = nullptr, b = nullptr, c = nullptr;
  DWORD disposition = 0;
  // One call makes One, Two and Three, and a single backslash at the end of the path is accepted.
  ASSERT_EQ(RegCreateKeyExW(key_, u"One\\Two\\Three\\", 0, nullptr, 0, 0, nullptr, &a, &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  ASSERT_EQ(RegCreateKeyExW(key_, u"ONE\\two\\THREE", 0, nullptr, 0, 0, nullptr, &b, &disposition), ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  // Opening the same key twice gives two different handles, and each needs its own RegCloseKey.
  EXPECT_NE(a, b);
  ASSERT_EQ(RegOpenKeyExW(key_, u"One\\Two", 0, 0, &c), ERROR_SUCCESS);
  // A key made below an opened handle, and a null disposition pointer.
  HKEY d = nullptr;
  ASSERT_EQ(RegCreateKeyExW(c, u"Four", 0, nullptr, 0, 0, nullptr, &d, nullptr), ERROR_SUCCESS);
  HKEY e = nullptr;
  EXPECT_EQ(RegOpenKeyExW(key_, u"one\\two\\four", 0, 0, &e), ERROR_SUCCESS);
  for (HKEY h : {a, b, c, d, e}) EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);

  // Starts as something other than null, so the check below shows that a failed open clears the
  // output handle.
  HKEY missing = reinterpret_cast<HKEY>(static_cast<uintptr_t>(4));
  EXPECT_EQ(RegOpenKeyExW(key_, u"Nope", 0, 0, &missing), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(missing, nullptr);
  // The path holds two backslashes in a row, which makes an empty key name in the middle. That is
  // refused, unlike the trailing backslash above.
  EXPECT_EQ(RegCreateKeyExW(key_, u"Bad\\\\Name", 0, nullptr, 0, 0, nullptr, &missing, &disposition),
            ERROR_INVALID_NAME);
}

TEST_F(RegistryTest, HandlesDeleteAndClose) {
  HKEY sub = nullptr;
  // sub refers to Deeper, two levels below the key that is deleted later.
  ASSERT_EQ(RegCreateKeyExW(key_, u"Doomed\\Deep\\Deeper", 0, nullptr, 0, 0, nullptr, &sub, nullptr), ERROR_SUCCESS);
  ASSERT_EQ(SetBytes(u"Stay", REG_DWORD, {1, 0, 0, 0}), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(sub, u"X", 0, REG_BINARY, reinterpret_cast<const BYTE*>("\x01"), 1), ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(sub), ERROR_SUCCESS);

  // The whole tree goes in one call although Doomed still has subkeys, and the name matches in
  // another case.
  ASSERT_EQ(RegDeleteKeyW(key_, u"doomed"), ERROR_SUCCESS);
  HKEY h = nullptr;
  EXPECT_EQ(RegOpenKeyExW(key_, u"Doomed", 0, 0, &h), ERROR_FILE_NOT_FOUND);
  // The handle of the deleted key stays a handle, its key is gone.
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(sub, u"X", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(RegQueryValueExW(key_, u"Stay", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(key_, u"Doomed"), ERROR_FILE_NOT_FOUND);

  EXPECT_EQ(RegDeleteValueW(key_, u"stay"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(key_, u"Stay"), ERROR_FILE_NOT_FOUND);

  // A handle must still be closed after its key has been deleted. Only after that close does it
  // become invalid, and the error changes from ERROR_KEY_DELETED to ERROR_INVALID_HANDLE.
  EXPECT_EQ(RegCloseKey(sub), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(sub), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryValueExW(sub, u"X", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegFlushKey(sub), ERROR_INVALID_HANDLE);
  // Closing a predefined root succeeds and does not end it: HKEY_LOCAL_MACHINE is closed here and
  // then still accepted by RegFlushKey.
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  EXPECT_EQ(RegFlushKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_F(RegistryTest, EnumKeysInNameOrderWithShortBuffers) {
  // Made out of order and in mixed case. The listing must sort without regard to case; by raw code
  // units GAMMA would come before beta, since 'G' is less than 'b'.
  for (const char16_t* name : {u"beta", u"Alpha", u"GAMMA"}) {
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExW(key_, name, 0, nullptr, 0, 0, nullptr, &h, nullptr), ERROR_SUCCESS);
    RegCloseKey(h);
  }
  std::vector<std::u16string> names;
  WCHAR name[16];
  DWORD cch;
  LONG err;
  for (DWORD i = 0;; ++i) {
    // cch goes in as the room in the buffer and comes out as the name's length without terminator,
    // so it must be set again for each key. Otherwise the 5 left by "Alpha" would be the room for
    // the next name.
    cch = 16;
    // The time and the class start as non-zero so that the checks show the call overwriting them
    // with zero and an empty string.
    FILETIME written{1, 1};
    DWORD cchClass = 5;
    WCHAR cls[5] = {u'z', 0};
    err = RegEnumKeyExW(key_, i, name, &cch, nullptr, cls, &cchClass, &written);
    if (err != ERROR_SUCCESS) break;
    EXPECT_EQ(cch, std::u16string(name).size());
    EXPECT_EQ(cchClass, 0u);
    EXPECT_EQ(cls[0], 0);
    EXPECT_EQ(written.dwLowDateTime, 0u);
    names.push_back(name);
  }
  EXPECT_EQ(err, ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Alpha", u"beta", u"GAMMA"}));

  // "Alpha" needs 6 units with its terminator.
  for (auto& c : name) c = u'#';
  cch = 5;
  EXPECT_EQ(RegEnumKeyExW(key_, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  EXPECT_EQ(cch, 5u);
  EXPECT_EQ(name[0], u'#');
  cch = 6;
  EXPECT_EQ(RegEnumKeyExW(key_, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(cch, 5u);
  EXPECT_EQ(std::u16string(name), u"Alpha");
  EXPECT_EQ(RegEnumKeyExW(key_, 0, nullptr, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryTest, EnumValuesInNameOrderWithTheDataRules) {
  ASSERT_EQ(SetBytes(u"b", REG_DWORD, {2, 0, 0, 0}), ERROR_SUCCESS);
  ASSERT_EQ(SetBytes(u"A", REG_BINARY, {1}), ERROR_SUCCESS);
  ASSERT_EQ(SetBytes(u"Long", REG_BINARY, {1, 2, 3, 4, 5, 6}), ERROR_SUCCESS);

  WCHAR name[8];
  BYTE data[4];
  DWORD cch = 8, size = 4, type = 0;
  ASSERT_EQ(RegEnumValueW(key_, 0, name, &cch, nullptr, &type, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"A");
  EXPECT_EQ(cch, 1u);
  EXPECT_EQ(size, 1u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  // Both counts were overwritten by the previous call and have to be restored before the next one.
  cch = 8, size = 4;
  ASSERT_EQ(RegEnumValueW(key_, 1, name, &cch, nullptr, &type, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"b");
  // Data too large for the buffer: 234 and the size, nothing copied.
  std::memset(data, 0xEE, sizeof data);
  for (auto& c : name) c = u'#';
  // "Long" is at index 2, after A and b. Its name would fit in 8 units, but its 6 data bytes do
  // not fit in 4, and then the name is not written either.
  cch = 8, size = 4;
  EXPECT_EQ(RegEnumValueW(key_, 2, name, &cch, nullptr, &type, data, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(data[0], 0xEE);
  EXPECT_EQ(name[0], u'#');
  // Null data: the size.
  cch = 8, size = 0;
  ASSERT_EQ(RegEnumValueW(key_, 2, name, &cch, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(std::u16string(name), u"Long");
  // A name buffer without room for the terminator.
  cch = 4;
  EXPECT_EQ(RegEnumValueW(key_, 2, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  cch = 8;
  // Three values exist, so index 3 is the first past the end. cch was reset to 8 so that lack of
  // room cannot be the cause of the failure.
  EXPECT_EQ(RegEnumValueW(key_, 3, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

TEST_F(RegistryTest, WritesAreOnDiskAndSeenByTheDeviceAtOnce) {
  ASSERT_EQ(SetBytes(u"PasswordTime", REG_DWORD, {0x3C, 0, 0, 0}), ERROR_SUCCESS);
  // The file is read while key_ is still open and without a RegFlushKey, so the write must have
  // reached the disk by the time RegSetValueExW returned.
  std::ifstream in(device().root() + "/registry.reg");
  std::stringstream file;
  file << in.rdbuf();
  // The file lists the bytes in stored order, 3c 00 00 00, while the device's command prints the
  // number they form, 0x0000003C or 60.
  EXPECT_NE(file.str().find("\"PasswordTime\"=dword:3c000000"), std::string::npos) << file.str();
  EXPECT_EQ(device().CtlOk({"reg", "get", KeyText(), "PasswordTime"}), "dword 0x0000003C 60");

  device().CtlOk({"reg", "set", KeyText(), "FromOutside", "binary", "01"});
  BYTE b = 0;
  DWORD size = 1;
  // key_ was opened before the outside write, yet it must show the new value: an open handle may
  // not answer from an old copy.
  ASSERT_EQ(RegQueryValueExW(key_, u"FromOutside", nullptr, nullptr, &b, &size), ERROR_SUCCESS);
  EXPECT_EQ(b, 1);
}

TEST_F(RegistryTest, ANewPhoneHasItsStateValues) {
  DWORD value = 7;
  ASSERT_EQ(RegistryGetDWORD(HKEY_LOCAL_MACHINE, u"System\\State\\Phone", u"Status", &value), S_OK);
  EXPECT_EQ(value, 0u);
  // Only the presence of a four-byte value is required here; its number is not checked.
  ASSERT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, u"ControlPanel\\Keybd", u"StylusOutStatus", &value), S_OK);
  ASSERT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, u"ControlPanel\\SoundCategories\\Ring", u"InitVol", &value), S_OK);
  EXPECT_EQ(value, 3u);
  WCHAR text[8] = {u'x', 0};
  // The owner's name must exist as an empty string. If it were absent, the call would fail and
  // leave the 'x' in place.
  ASSERT_EQ(RegistryGetString(HKEY_CURRENT_USER, u"ControlPanel\\Owner", u"Name", text, 8), S_OK);
  EXPECT_EQ(text[0], 0);
}

// Without a device every call that needs it fails with ERROR_GEN_FAILURE.
TEST(RegistryWithoutDevice, CallsFailWithGenFailure) {
  std::string folder = testing_support::MakeTempFolder("nodevice");
  // Points the platform at a fresh folder with no device behind it. The test is outside the
  // fixture because SetUp there needs a working device.
  platform::link::SetHostRootForTests(folder);
  HKEY h = nullptr;
  DWORD disposition = 0, size = 0, value = 0;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, 0, &h), ERROR_GEN_FAILURE);
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software", 0, nullptr, 0, 0, nullptr, &h, &disposition),
            ERROR_GEN_FAILURE);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(RegQueryValueExW(HKEY_CURRENT_USER, u"X", nullptr, nullptr, nullptr, &size), ERROR_GEN_FAILURE);
  EXPECT_EQ(RegSetValueExW(HKEY_CURRENT_USER, u"X", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
            ERROR_GEN_FAILURE);
  EXPECT_EQ(RegDeleteValueW(HKEY_CURRENT_USER, u"X"), ERROR_GEN_FAILURE);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"X"), ERROR_GEN_FAILURE);
  WCHAR name[4];
  DWORD cch = 4;
  EXPECT_EQ(RegEnumKeyExW(HKEY_CURRENT_USER, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_GEN_FAILURE);
  EXPECT_EQ(RegEnumValueW(HKEY_CURRENT_USER, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_GEN_FAILURE);
  // The shell helpers return an HRESULT, so ERROR_GEN_FAILURE, 31 or 0x1F, arrives wrapped as
  // 0x8007001F.
  EXPECT_EQ(RegistryGetDWORD(HKEY_CURRENT_USER, u"A", u"B", &value), static_cast<HRESULT>(0x8007001Fu));
  EXPECT_EQ(RegistrySetDWORD(HKEY_CURRENT_USER, u"A", u"B", 1), static_cast<HRESULT>(0x8007001Fu));
  // Flushing is the exception: on a predefined root it succeeds even with no device.
  EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  testing_support::RemoveFolder(folder);
}

}  // namespace
