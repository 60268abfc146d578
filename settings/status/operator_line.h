// The operator line at the status bar's left: flight mode (stflight.png, or the flight-mode
// text), no service (the no-service text), or the network operator's name, shown as the
// skin's picture gfx\operator\<name>.png when there is one and the name is one plain file
// name, else as text shortened to fit beside the data or connections icon.
#pragma once

// Builds the operator surface and its x (s(22) while a name was read, else s(1)).
void BuildOperatorLine();
