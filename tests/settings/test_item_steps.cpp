// The steppers' rules: the special steps of seconds, minutes, days and the country code, the
// plain steppers within their maximum, a stored value outside the range brought into it
// first, and the kinds that do not step.
#include <gtest/gtest.h>

#include "settings/pages/item_kind.h"
#include "settings/pages/item_steps.h"

namespace {

struct StepCase {
  BYTE kind;
  int32_t maximum;
  int32_t from;
  StepDirection direction;
  StepHold hold;
  int32_t to;
};

constexpr StepDirection Up = StepDirection::Up;
constexpr StepDirection Down = StepDirection::Down;
constexpr StepHold Tap = StepHold::Tap;
constexpr StepHold Held = StepHold::Held;

TEST(ItemSteps, EachKindStepsByItsRules) {
  const StepCase cases[] = {
      {Kind_Seconds, 0, 0, Up, Tap, 5},        {Kind_Seconds, 0, 5, Down, Tap, 0},
      {Kind_Seconds, 0, 20, Up, Tap, 25},      {Kind_Seconds, 0, 25, Down, Tap, 20},
      {Kind_Seconds, 0, 21, Down, Tap, 16},    {Kind_Seconds, 0, 60, Up, Held, 60},
      {Kind_Days, 0, 6, Up, Tap, 7},           {Kind_Days, 0, 7, Up, Tap, 14},
      {Kind_Days, 0, 14, Up, Tap, 21},         {Kind_Days, 0, 21, Up, Tap, 30},
      {Kind_Days, 0, 30, Up, Tap, 40},         {Kind_Days, 0, 100, Up, Tap, 100},
      {Kind_Days, 0, 30, Down, Tap, 21},       {Kind_Days, 0, 21, Down, Tap, 14},
      {Kind_Days, 0, 0, Down, Tap, 0},         {Kind_CountryCode, 0, 1, Down, Tap, 998},
      {Kind_CountryCode, 0, 998, Up, Tap, 1},  {Kind_CountryCode, 0, 995, Up, Held, 1},
      {Kind_CountryCode, 0, 49, Up, Held, 59}, {Kind_Count, 6, 6, Up, Tap, 6},
      {Kind_Count, 6, 0, Down, Tap, 0},        {Kind_Opacity, 32, 31, Up, Held, 32},
      {Kind_DisplayMode, 2, 1, Up, Tap, 2},    {Kind_PasswordTime, 6, 6, Up, Tap, 6},
      {Kind_Weather, 7, 0, Up, Tap, 1},
      // A stored value out of range is brought into it before the step.
      {Kind_Speed, 10, 40, Down, Tap, 9},      {Kind_Hundreds, 40, 44, Up, Tap, 40},
      {Kind_Minutes, 0, 200, Down, Tap, 50},   {Kind_CountryCode, 0, 0, Up, Tap, 2},
      // Kinds that do not step keep their value.
      {Kind_Switch, 0, 1, Up, Tap, 1},         {Kind_LockSound, 0, 1, Down, Tap, 1},
      {Kind_Button, 0, 0, Up, Tap, 0},
  };
  for (const StepCase& c : cases)
    EXPECT_EQ(StepItemValue(c.kind, c.from, c.maximum, c.direction, c.hold), c.to)
        << "kind " << int(c.kind) << " from " << c.from << (c.direction == Up ? " up" : " down");
}

TEST(ItemSteps, MinutesRunThroughTheirStepsBothWays) {
  const int32_t upward[] = {0, 1, 2, 3, 4, 5, 10, 15, 20, 30, 40, 50, 60, 60};
  for (size_t i = 0; i + 1 < std::size(upward); ++i)
    EXPECT_EQ(StepItemValue(Kind_Minutes, upward[i], 0, Up, Tap), upward[i + 1]) << upward[i];
  const int32_t downward[] = {60, 50, 40, 30, 20, 15, 10, 5, 4, 3, 2, 1, 0, 0};
  for (size_t i = 0; i + 1 < std::size(downward); ++i)
    EXPECT_EQ(StepItemValue(Kind_Minutes, downward[i], 0, Down, Tap), downward[i + 1]) << downward[i];
}

}  // namespace
