// The exceptions list: the programs during which the watcher does not lock, in the slots
// ExceptionEXE00 to ExceptionEXE19 of the configuration key's Exceptions sub-key (a program's
// file name; an empty value is a free slot, a missing one is never used). The screen shows
// the filled slots in slot order; a program the chooser names is added to the first free
// slot unless it is listed already, and an entry is freed by its whole name.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

inline constexpr int kExceptionSlots = 20;

// The list widget, its title and hint and the scroll range, from the registry.
void BuildExceptionList();
// TempExceptionEXE into the first free slot, unless the name is listed already (letters in
// either case); the list built again.
void AddException();
// The selected entry's slot freed: the first slot whose whole name equals it, letters in
// either case; the list built again.
void DeleteException();
