// The phone's call log: the database "clog.db" of the volume "pim.vol", a record per call
// (number, name, label, flags, start and end), kept in the phone folder's file `calllog` so
// that it outlasts the device. The telephony writes a record when a call ends; programs read
// the records through the call-log area.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wire/messages.h"

namespace device {

class DeviceCore;

// The flags of a record: both clear is a missed call.
inline constexpr uint32_t kCallLogOutgoing = 0x1, kCallLogConnected = 0x2;

class CallLog {
 public:
  // Reads `file`; a missing file is an empty log. A file that cannot be read leaves the log
  // empty and refused (error() names the line): it is never written over.
  explicit CallLog(std::string file);

  const std::string& error() const { return error_; }
  const std::vector<wire::CallLogRecord>& records() const { return records_; }
  // Adds the record (its id given here) and writes the file; false when the log is refused
  // or the file cannot be written.
  bool Add(wire::CallLogRecord record);
  bool Clear();

 private:
  bool Save();

  std::string file_;
  std::string error_;
  uint32_t nextId_ = 1;
  std::vector<wire::CallLogRecord> records_;
};

// The phone's call log, kept by its area; null before the area is installed.
CallLog* FindCallLog(DeviceCore& core);

}  // namespace device
