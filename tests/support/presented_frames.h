// The frames a program presented, read from `ctl frames list` ("INDEX TICK PROGRAM" a line).
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

struct PresentedFrames {
  std::vector<int> index;  // the recording's frame numbers (frame-NNN.png)
  std::vector<long> tick;  // the tick each was presented at
};

inline PresentedFrames FramesPresentedBy(const std::string& list, const std::string& program) {
  PresentedFrames frames;
  std::istringstream lines(list);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    int i = 0;
    long t = 0;
    std::string presenter;
    fields >> i >> t >> presenter;
    if (presenter != program) continue;
    frames.index.push_back(i);
    frames.tick.push_back(t);
  }
  return frames;
}

}  // namespace testing_support
