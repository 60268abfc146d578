// The phone's personal store: its appointments and tasks, kept in the phone folder's file
// `pim` so that they outlast the device, and the parsing of the dates the `pim` commands take.
// The store is used from the device loop only; the programs reach it through its area.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "wire/messages.h"

namespace device {

struct PimStore {
  uint32_t nextId = 1;
  std::vector<wire::PimAppointmentFields> appointments;  // in the order they were added
  std::vector<wire::PimTaskFields> tasks;
};

// Reads the file; a missing file is an empty store. False (and the store empty) when a line
// cannot be read, with the line's number in *error.
bool LoadPimStore(const std::string& file, PimStore* store, std::string* error);
// Writes the whole store to the file (through a temporary file, so that a failed write keeps
// the old one).
bool SavePimStore(const std::string& file, const PimStore& store);

// The items of a default folder (calendar or tasks); not ok for any other folder.
wire::PimListAnswer ListPimFolder(const PimStore& store, uint32_t folder);

// A local wall-clock FILETIME from "YYYY-MM-DD", "YYYY-MM-DDTHH:MM", or "today", "today+N",
// "today-N" (days from the phone's local date `todayFileTime`, a FILETIME at 00:00), each
// of the latter also with "THH:MM".
bool ParsePimTime(const std::string& text, uint64_t todayFileTime, uint64_t* out);
// "YYYY-MM-DDTHH:MM" of a local FILETIME.
std::string FormatPimTime(uint64_t fileTime);

}  // namespace device
