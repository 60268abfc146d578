// The PIN grace time's steps: index to seconds and seconds down to the step below them.
#include <gtest/gtest.h>

#include <utility>

#include "settings/store/password_time.h"

namespace {

TEST(PasswordTime, IndexesGiveTheirStepsAndAnythingElseNone) {
  // Index 7 is the first past the last step and 255 the largest BYTE; both give 0 seconds, just as
  // index 0 does.
  const std::pair<BYTE, DWORD> cases[] = {{0, 0},        {1, 60},       {2, 300}, {3, 900}, {4, 3600},
                                          {5, 14400},    {6, 43200},    {7, 0},   {255, 0}};
  // Cast to int because a BYTE would be streamed as a character.
  for (auto [index, seconds] : cases) EXPECT_EQ(PasswordTimeSeconds(index), seconds) << int(index);
}

TEST(PasswordTime, SecondsRoundDownToAStep) {
  // Seconds come first here. Pairs straddle the steps: 299 stays at index 1 (60 s), 300 moves to
  // 2.
  const std::pair<DWORD, BYTE> cases[] = {{0, 0},     {59, 0},    {60, 1},     {299, 1},   {300, 2},
                                          {1000, 3},  {3599, 3},  {3600, 4},   {14400, 5}, {43199, 5},
                                          {43200, 6}, {100000, 6}, {0xFFFFFFFF, 6}};
  for (auto [seconds, index] : cases) EXPECT_EQ(PasswordTimeIndex(seconds), index) << seconds;
}

}  // namespace
