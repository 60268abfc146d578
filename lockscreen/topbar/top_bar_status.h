// The top bar's status row over the top curtain: the operator line, the data or connections
// icon and the signal bars beside it, the battery gauge (or percentage) and the status icons
// from the right; and the blink of charging and synchronising.
#pragma once

// Paints the row into the back buffer; every screen that shows the top bar calls it.
void PaintTopBarStatus();
// One animation tick of the two pulse counters.
void StepBlinkCounters();
