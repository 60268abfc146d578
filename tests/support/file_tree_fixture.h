// A temporary device file tree for the file tests: <temp>/fs is the device's "\", set with
// link::SetHostRootForTests; helpers make and read host files directly.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/link/device_link.h"
#include "tests/support/test_device.h"

class FileTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testing_support::MakeTempFolder("files");
    ASSERT_FALSE(root_.empty());
    fs_ = root_ + "/fs";
    ASSERT_EQ(mkdir(fs_.c_str(), 0777), 0);
    platform::link::SetHostRootForTests(root_);
  }
  void TearDown() override {
    // Read-only host folders and files must not keep the temporary tree from going.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (!it->is_symlink()) chmod(it->path().c_str(), 0777);
    testing_support::RemoveFolder(root_);
  }

  // Host path under fs of a relative path with "/" separators.
  std::string Host(const std::string& rel) const { return rel.empty() ? fs_ : fs_ + "/" + rel; }
  void MakeHostDir(const std::string& rel) const { std::filesystem::create_directories(Host(rel)); }
  void WriteHost(const std::string& rel, const std::string& content) const {
    std::filesystem::path p(Host(rel));
    std::filesystem::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << content;
  }
  std::string ReadHost(const std::string& rel) const {
    std::ifstream f(Host(rel), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  bool HostExists(const std::string& rel) const {
    struct stat st;
    return lstat(Host(rel).c_str(), &st) == 0;
  }
  // The names in a host folder, sorted as the host gives them back (for spelling checks).
  std::vector<std::string> HostNames(const std::string& rel) const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(Host(rel))) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string root_;
  std::string fs_;
};
