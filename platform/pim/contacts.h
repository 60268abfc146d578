// The personal store's contact calls that contact pictures need: the contact search
// exported by pimstore.dll at ordinal 10 and an item's picture property opened as a
// stream (the application object and items are in outlook.h). The device's store holds no
// contacts yet and no pimstore.dll is there, so every lookup finds nothing.
#pragma once

#include "platform/imaging/stream.h"
#include "platform/kernel/types.h"
#include "platform/kernel/unknown.h"
#include "platform/pim/outlook.h"

// Search kinds of the contact search.
#define FMCF_FINDPHONE 0x00000001u
#define FMCF_FINDEMAIL 0x00000002u
#define FMCF_FINDFILEAS 0x00000004u

// pimstore.dll ordinal 10: the contact matching `text` by `kind`; S_OK with the item and the
// property that matched, a failure when none matches.
using FindMatchingContactProc = HRESULT (*)(IPOutlookApp* app, const WCHAR* text, DWORD kind, IItem** item,
                                            CEPROPID* matched);
