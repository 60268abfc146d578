// The control client: one command line to a running device and its answer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "device/core.h"

namespace device {

// Sends `args` to the device at `root` and waits for the answer; host paths among them are
// taken against this process's working folder. The parts of an answer that comes in parts
// go to `onPart` as they arrive. A device that is not running, or a connection that breaks,
// gives an error result.
CtlResult SendControl(const std::string& root, const std::vector<std::string>& args,
                      const std::function<void(const std::string&)>& onPart = nullptr);

}  // namespace device
