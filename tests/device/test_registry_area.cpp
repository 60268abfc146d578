// The `reg` control commands of the device and the state values of a new phone.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/shared_device.h"

namespace {

class RegistryCommandsTest : public testing_support::SharedDeviceTest<RegistryCommandsTest> {
 public:
  // Only control commands: the test process does not connect as a program.
  static testing_support::SharedDeviceOptions DeviceOptions() { return {"wvga", u"\\Windows\\test.exe", false}; }

 protected:

  std::string Ok(const std::vector<std::string>& args) { return device().CtlOk(args); }
  std::string Fails(const std::vector<std::string>& args) {
    device::CtlResult r = device().Ctl(args);
    EXPECT_FALSE(r.ok) << r.text;
    return r.text;
  }
};

struct SetGetCase {
  std::vector<std::string> set;  // after "reg set KEY NAME"
  std::string shown;
};

TEST_F(RegistryCommandsTest, SetThenGetShowsTypeAndData) {
  const SetGetCase cases[] = {
      {{"dword", "42"}, "dword 0x0000002A 42"},
      {{"dword", "0xFFFFFFFF"}, "dword 0xFFFFFFFF 4294967295"},
      {{"binary", "01 02 ff"}, "binary 01 02 FF"},
      {{"binary", "0102"}, "binary 01 02"},
      {{"binary"}, "binary"},
      {{"sz", "hello", "world"}, "sz hello world"},
      {{"sz0", "\\My Documents\\a.jpg"}, "sz0 \\My Documents\\a.jpg"},
      {{"sz0"}, "sz0"},
      {{"sz", "caf\xC3\xA9"}, "sz caf\xC3\xA9"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"reg", "set", "HKCU\\Software\\Cmd\\Set", "Value"};
    args.insert(args.end(), c.set.begin(), c.set.end());
    Ok(args);
    EXPECT_EQ(Ok({"reg", "get", "HKEY_CURRENT_USER\\software\\cmd\\set\\", "value"}), c.shown);
  }
}

TEST_F(RegistryCommandsTest, OtherFormsShowTheirBytes) {
  // A dword of another size and a string with an embedded NUL keep their exact bytes visible.
  std::string file = device().root() + "/odd.reg";
  std::ofstream(file) << "[HKLM\\Software\\Cmd\\Odd]\n\"Short\"=dword:0102\n\"Nul\"=sz:410000004200\n\"Multi\"=multi_sz:"
                         "610000000000\n\"Eleven\"=11:\n";
  Ok({"reg", "import", file});
  EXPECT_EQ(Ok({"reg", "get", "HKLM\\Software\\Cmd\\Odd", "Short"}), "dword:hex 01 02");
  EXPECT_EQ(Ok({"reg", "get", "HKLM\\Software\\Cmd\\Odd", "Nul"}), "sz:hex 41 00 00 00 42 00");
  EXPECT_EQ(Ok({"reg", "get", "HKLM\\Software\\Cmd\\Odd", "Multi"}), "multi_sz:hex 61 00 00 00 00 00");
  EXPECT_EQ(Ok({"reg", "get", "HKLM\\Software\\Cmd\\Odd", "Eleven"}), "type11:hex");
}

TEST_F(RegistryCommandsTest, ListDeleteAndDump) {
  Ok({"reg", "set", "HKCU\\Software\\Cmd\\List\\Zeta", "x", "dword", "1"});
  Ok({"reg", "set", "HKCU\\Software\\Cmd\\List\\alpha", "x", "dword", "1"});
  Ok({"reg", "set", "HKCU\\Software\\Cmd\\List", "Missed Call Count", "dword", "3"});
  Ok({"reg", "set", "HKCU\\Software\\Cmd\\List", "Name", "sz", "Ann"});
  EXPECT_EQ(Ok({"reg", "list", "HKCU\\Software\\Cmd\\List"}),
            "alpha\\\nZeta\\\n\"Missed Call Count\" dword 0x00000003 3\n\"Name\" sz Ann");

  std::string dump = Ok({"reg", "dump"});
  EXPECT_NE(dump.find("[HKEY_CURRENT_USER\\Software\\Cmd\\List\\alpha]\n\"x\"=dword:01000000\n"), std::string::npos)
      << dump;

  Ok({"reg", "delete", "HKCU\\Software\\Cmd\\List", "NAME"});
  Fails({"reg", "get", "HKCU\\Software\\Cmd\\List", "Name"});
  Ok({"reg", "delete", "HKCU\\Software\\Cmd\\List"});
  Fails({"reg", "list", "HKCU\\Software\\Cmd\\List"});
  Fails({"reg", "list", "HKCU\\Software\\Cmd\\List\\alpha"});
  Fails({"reg", "delete", "HKCU\\Software\\Cmd\\List"});
}

TEST_F(RegistryCommandsTest, ExportThenImportRestores) {
  Ok({"reg", "set", "HKCU\\Software\\Cmd\\Saved", "Keep", "sz0", "kept"});
  std::string file = device().root() + "/saved.reg";
  Ok({"reg", "export", file});
  Ok({"reg", "delete", "HKCU\\Software\\Cmd\\Saved"});
  Ok({"reg", "import", file});
  EXPECT_EQ(Ok({"reg", "get", "HKCU\\Software\\Cmd\\Saved", "Keep"}), "sz0 kept");
}

TEST_F(RegistryCommandsTest, BadCommandsSayWhy) {
  EXPECT_NE(Fails({"reg"}).find("usage"), std::string::npos);
  EXPECT_NE(Fails({"reg", "frobnicate"}).find("usage"), std::string::npos);
  EXPECT_NE(Fails({"reg", "get", "HKCR\\Software", "x"}).find("usage"), std::string::npos);
  EXPECT_NE(Fails({"reg", "get", "HKCU\\Software\\Cmd\\None", "x"}).find("not found"), std::string::npos);
  EXPECT_NE(Fails({"reg", "set", "HKCU\\Software\\Cmd", "x", "qword", "1"}).find("unknown type"), std::string::npos);
  EXPECT_NE(Fails({"reg", "set", "HKCU\\Software\\Cmd", "x", "dword", "ten"}).find("number"), std::string::npos);
  EXPECT_NE(Fails({"reg", "set", "HKCU\\Software\\Cmd", "x", "binary", "1"}).find("hex"), std::string::npos);
  EXPECT_NE(Fails({"reg", "set", "HKCU\\Software\\Cmd", "x", "binary", "zz"}).find("hex"), std::string::npos);
  EXPECT_NE(Fails({"reg", "set", "HKCU\\Bad\\\\Name", "x", "dword", "1"}).find("bad key name"), std::string::npos);
  EXPECT_NE(Fails({"reg", "delete", "HKCU"}).find("root"), std::string::npos);

  std::string broken = device().root() + "/broken.reg";
  std::ofstream(broken) << "[HKCU\\Software\\Cmd\\Broken]\nnot a value\n";
  std::string why = Fails({"reg", "import", broken});
  EXPECT_NE(why.find(broken + " line 2:"), std::string::npos) << why;
  Fails({"reg", "list", "HKCU\\Software\\Cmd\\Broken"});  // nothing of it was applied
  EXPECT_NE(Fails({"reg", "import", device().root() + "/absent.reg"}).find("cannot be read"), std::string::npos);
}

TEST_F(RegistryCommandsTest, ANewPhoneHasTheSystemStateValues) {
  EXPECT_EQ(Ok({"reg", "get", "HKLM\\System\\State\\Phone", "Status"}), "dword 0x00000000 0");
  EXPECT_EQ(Ok({"reg", "get", "HKCU\\System\\State\\Phone", "Missed Call Count"}), "dword 0x00000000 0");
  for (const char* counter : {"SMS\\Unread", "MMS\\Unread", "VMail\\Total\\Unread", "TotalEmail\\Unread"})
    EXPECT_EQ(Ok({"reg", "get", std::string("HKCU\\System\\State\\Messages\\") + counter, "Count"}),
              "dword 0x00000000 0");
  EXPECT_EQ(Ok({"reg", "get", "HKCU\\ControlPanel\\Owner", "Name"}), "sz0");
  EXPECT_EQ(Ok({"reg", "get", "HKCU\\ControlPanel\\Owner", "Telephone"}), "sz0");
  EXPECT_EQ(Ok({"reg", "get", "HKCU\\ControlPanel\\Keybd", "StylusOutStatus"}), "dword 0x00000000 0");
  EXPECT_EQ(Ok({"reg", "get", "HKCU\\ControlPanel\\SoundCategories\\Ring", "InitVol"}), "dword 0x00000003 3");
}

}  // namespace
