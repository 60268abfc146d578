// The settings tests' phone: the in-process phone with this test process connected as the
// settings program, the configuration key's values set and read back through `reg`, and the
// store's records fresh for each test.
#pragma once

#include <string>
#include <vector>

#include "tests/support/test_device.h"

namespace settings_tests {

inline constexpr const char* kConfigKey = "HKCU\\Software\\Dovra\\Kelo";

class StorePhone {
 public:
  StorePhone();
  ~StorePhone();
  StorePhone(const StorePhone&) = delete;
  StorePhone& operator=(const StorePhone&) = delete;

  bool ok() const { return device_.ok(); }
  const std::string& error() const { return device_.error(); }
  testing_support::TestDevice& device() { return device_; }
  const testing_support::TestDevice& device() const { return device_; }
  std::string CtlOk(const std::vector<std::string>& args) const { return device_.CtlOk(args); }
  // The key emptied: it exists, holding only a value that no program reads.
  void EmptyKey() const;
  // No key at all (the system's first run).
  void DeleteKey() const;
  // `reg set` of a value of the configuration key.
  void Set(const std::string& name, const std::string& type, const std::string& data = "") const;
  // What `reg get` shows for a value of the key, or "absent".
  std::string Get(const std::string& name) const;
  // Every value of the key, one `reg list` line each.
  std::vector<std::string> Values() const;
  // Makes an empty file at a device path (such as the PIN pad's pictures).
  void MakeFile(const std::string& devicePath) const;

 private:
  testing_support::TestDevice device_;
};

}  // namespace settings_tests
