// The faults a test asks the phone for (`fault add NAME [PATTERN]`): a part of the phone that
// fails on purpose, so that the system's handling of it can be seen. Each area names the
// faults it can play; a fault stays until `fault clear`.
//
// Control:
//   fault add NAME [PATTERN]  NAME one the phone plays; PATTERN (default *) narrows it to the
//                             subjects it matches (* any run of characters, case ignored)
//   fault list                the faults asked for, one a line: NAME PATTERN
//   fault clear               none any more
#pragma once

#include <map>
#include <string>
#include <vector>

namespace device {

class Faults {
 public:
  // A fault the phone can play, with what it does (for the command's errors and the list).
  void Declare(const std::string& name, const std::string& meaning);
  // Whether a fault of that name was asked for with a pattern that matches `subject`.
  bool Active(const std::string& name, const std::string& subject = "") const;

  // The fault command.
  std::string Add(const std::string& name, const std::string& pattern);  // an error text, empty on success
  std::string List() const;
  void Clear() { added_.clear(); }

 private:
  std::map<std::string, std::string> known_;
  std::vector<std::pair<std::string, std::string>> added_;  // name, pattern
};

}  // namespace device
