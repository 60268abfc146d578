// The phone's personal store: its appointments, tasks and contacts, kept in the phone folder's file
// `pim` so that they outlast the device, and the parsing of the dates the `pim` commands take.
// The store is used from the device loop only; the programs reach it through its area.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "wire/messages.h"

namespace device {

// A contact: its display name, its phone numbers with their kinds ("mobile", "work",
// "home", ...), its e-mail address, the name it is filed as (its display name unless given)
// and its picture (a file of the phone folder's `pim-pictures`, or none).
struct PimContact {
  uint32_t id = 0;
  std::u16string name;
  std::vector<std::pair<std::u16string, std::u16string>> phones;  // (kind, number)
  std::string picture;  // the file's name in `pim-pictures`; empty without a picture
  std::u16string email;   // empty without an address
  std::u16string fileAs;  // empty: filed as its display name
};

struct PimStore {
  uint32_t nextId = 1;
  std::vector<wire::PimAppointmentFields> appointments;  // in the order they were added
  std::vector<wire::PimTaskFields> tasks;
  std::vector<PimContact> contacts;
};

// Reads the file; a missing file is an empty store. False (and the store empty) when a line
// cannot be read, with the line's number in *error.
bool LoadPimStore(const std::string& file, PimStore* store, std::string* error);
// Writes the whole store to the file (through a temporary file, so that a failed write keeps
// the old one).
bool SavePimStore(const std::string& file, const PimStore& store);

// The items of a default folder (calendar or tasks); not ok for any other folder.
wire::PimListAnswer ListPimFolder(const PimStore& store, uint32_t folder);

// Whether two phone numbers name one line: their digits compared, the last eight when both
// have at least eight (so a country prefix or a trunk zero does not matter). A number
// without digits never matches.
bool PhoneNumbersMatch(const std::u16string& a, const std::u16string& b);
// The first contact with a number that matches `number` and the index of that number.
const PimContact* MatchContactPhone(const PimStore& store, const std::u16string& number, size_t* phone);
// The name a contact is filed as: the one given, else its display name.
const std::u16string& FileAsOf(const PimContact& contact);
// The store's contact search by the kinds asked (wire::kContactByPhone, ...ByEmail, ...ByFileAs,
// tried in that order): the first contact that matches, with the index of the matching number
// (a phone match) and what matched ("email", "fileas" or the number's kind) in *matched.
// E-mail addresses and file-as names are compared without regard to ASCII case; an empty
// text matches nothing.
const PimContact* MatchContact(const PimStore& store, const std::u16string& text, uint32_t kinds,
                               std::u16string* matched);

// A local wall-clock FILETIME from "YYYY-MM-DD", "YYYY-MM-DDTHH:MM", or "today", "today+N",
// "today-N" (days from the phone's local date `todayFileTime`, a FILETIME at 00:00), each
// of the latter also with "THH:MM".
bool ParsePimTime(const std::string& text, uint64_t todayFileTime, uint64_t* out);
// "YYYY-MM-DDTHH:MM" of a local FILETIME.
std::string FormatPimTime(uint64_t fileTime);

}  // namespace device
