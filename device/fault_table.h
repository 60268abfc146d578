// Faults the device plays on request: a control command names a kind of operation and a
// pattern, and every operation of that kind whose subject matches fails until the faults
// are cleared. Tests use them to cut a program's work short at a chosen place.
//
//   fault add KIND PATTERN   KIND is one an area offers (registry.write: a program's change
//                            of a registry value or key); PATTERN a glob (* any run, ? one
//                            character), letters in either case, matched against the whole
//                            subject (registry: "HKCU\Software\Dovra\Kelo\Name" for a value,
//                            "HKCU\Software\Dovra\Kelo" for a key)
//   fault list               one line per fault: "KIND PATTERN hits N"
//   fault clear              removes every fault
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace device {

class DeviceCore;

class FaultTable {
 public:
  // The kinds `fault add` accepts.
  void Offer(const std::string& kind);
  // True (and the fault's hit counted) when a fault of that kind matches the subject.
  bool Fails(const std::string& kind, const std::u16string& subject);

  bool Add(const std::string& kind, const std::string& pattern, std::string* error);
  void Clear() { faults_.clear(); }
  std::string List() const;

 private:
  struct Fault {
    std::string kind;
    std::u16string pattern;
    uint32_t hits = 0;
  };
  std::vector<std::string> kinds_;
  std::vector<Fault> faults_;
};

// The device's one fault table, made (with the `fault` command) by the first area that asks.
FaultTable& DeviceFaults(DeviceCore& core);

}  // namespace device
