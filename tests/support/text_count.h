// How often a text stands in another (overlapping places counted), for judging traces,
// logs and what a window received.
#pragma once

#include <string>

namespace testing_support {

inline int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace testing_support
