// A stepper arrow held down on a settings page: after the first 250 ms its item's value
// changes once a tick by the held steps of its kind.
#pragma once

// Called once a tick: true when it repeated a step (the release then takes no action).
bool RepeatHeldStepper();
