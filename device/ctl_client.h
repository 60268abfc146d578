// The control client: one command line to a running device and its answer.
#pragma once

#include <string>
#include <vector>

#include "device/core.h"

namespace device {

// Sends `args` to the device at `root` and waits for the answer. A device that is not
// running, or a connection that breaks, gives an error result.
CtlResult SendControl(const std::string& root, const std::vector<std::string>& args);

}  // namespace device
