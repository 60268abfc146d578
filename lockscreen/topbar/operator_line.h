// The operator line at the top bar's left: flight mode (flight.png, or `s_FlightMode`), no
// service (`s_NoService`), or the network operator's name, shown as the skin's picture
// gfx\operator\<name>.png when there is one, else as text shortened to fit beside the data
// icon. A name that is not one plain file name never names a picture: it shows as text.
#pragma once

#include "library/phone_status.h"

// Reads HKLM "System\State\Phone" ("Status", "Current Operator Name") and renders the line.
void UpdateOperator();
// While an operator name is shown the line starts 22 units in (the signal bars before it).
bool IsOperatorNameShown();
