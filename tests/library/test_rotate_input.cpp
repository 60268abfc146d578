// Arrow keys and touch points turned between every pair of input and drawing
// orientation.
#include "library/rotate_input.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

constexpr WPARAM VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40;
const int32_t kCodes[] = {0, 1, 2, 4};

int32_t Degrees(int32_t code) { return code == 1 ? 90 : code == 2 ? 180 : code == 4 ? 270 : 0; }

struct KeyCase {
  int32_t input;
  int32_t drawing;
  WPARAM left, up, right, down;  // what VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN become
};

// d = drawing - input modulo 360 picks the row of the table: 0 keeps, 90 turns
// LEFT->UP->RIGHT->DOWN->LEFT, 180 swaps opposites, 270 turns back.
const KeyCase kKeyCases[] = {
    // d 0
    {0, 0, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN},
    {1, 1, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN},
    {2, 2, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN},
    {4, 4, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN},
    // d 90
    {0, 1, VK_UP, VK_RIGHT, VK_DOWN, VK_LEFT},
    {1, 2, VK_UP, VK_RIGHT, VK_DOWN, VK_LEFT},
    {2, 4, VK_UP, VK_RIGHT, VK_DOWN, VK_LEFT},
    {4, 0, VK_UP, VK_RIGHT, VK_DOWN, VK_LEFT},  // 0 - 270 = -270, modulo 360 is 90
    // d 180
    {0, 2, VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP},
    {2, 0, VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP},  // the screen at 180, the layout at 0
    {1, 4, VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP},
    {4, 1, VK_RIGHT, VK_DOWN, VK_LEFT, VK_UP},
    // d 270
    {1, 0, VK_DOWN, VK_LEFT, VK_UP, VK_RIGHT},  // 0 - 90 = -90, modulo 360 is 270
    {2, 1, VK_DOWN, VK_LEFT, VK_UP, VK_RIGHT},
    {4, 2, VK_DOWN, VK_LEFT, VK_UP, VK_RIGHT},
    {0, 4, VK_DOWN, VK_LEFT, VK_UP, VK_RIGHT},
};

TEST(RotateArrowKey, EveryPairOfOrientations) {
  std::set<std::pair<int32_t, int32_t>> pairs;
  for (const KeyCase& c : kKeyCases) {
    pairs.insert({c.input, c.drawing});
    const WPARAM in[] = {VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN};
    const WPARAM out[] = {c.left, c.up, c.right, c.down};
    for (int k = 0; k < 4; ++k) {
      WPARAM key = in[k];
      RotateArrowKey(&key, c.input, c.drawing);
      EXPECT_EQ(key, out[k]) << "input " << c.input << " drawing " << c.drawing << " key " << in[k];
    }
  }
  EXPECT_EQ(pairs.size(), 16u);  // the table covers all of them
}

TEST(RotateArrowKey, OtherKeysAndUnknownCodesStay) {
  const WPARAM others[] = {36, 41, 13, 0x70, 0};
  for (WPARAM other : others) {
    WPARAM key = other;
    RotateArrowKey(&key, 0, 1);
    EXPECT_EQ(key, other);
  }
  const std::pair<int32_t, int32_t> unknown[] = {{3, 0}, {0, 3}, {-1, 1}, {8, 2}, {90, 0}};
  for (auto [input, drawing] : unknown) {
    WPARAM key = VK_LEFT;
    RotateArrowKey(&key, input, drawing);
    EXPECT_EQ(key, VK_LEFT) << input << " " << drawing;
  }
  RotateArrowKey(nullptr, 0, 1);
}

TEST(RotateTouchPoint, FourCornersMapToFourCornersForEveryPair) {
  // The layout was made for a 480 x 640 screen; the screen as seen now is that size turned by d.
  const int32_t W = 480, H = 640;
  for (int32_t input : kCodes) {
    for (int32_t drawing : kCodes) {
      int32_t d = ((Degrees(drawing) - Degrees(input)) % 360 + 360) % 360;
      bool across = d == 90 || d == 270;
      int32_t seenW = across ? H : W, seenH = across ? W : H;
      std::set<std::pair<int32_t, int32_t>> corners;
      const std::pair<int32_t, int32_t> seen[] = {{0, 0}, {seenW - 1, 0}, {0, seenH - 1}, {seenW - 1, seenH - 1}};
      for (auto [sx, sy] : seen) {
        int32_t x = sx, y = sy;
        RotateTouchPoint(&x, &y, input, drawing, W, H);
        EXPECT_TRUE((x == 0 || x == W - 1) && (y == 0 || y == H - 1))
            << "input " << input << " drawing " << drawing << ": (" << sx << "," << sy << ") -> (" << x << "," << y
            << ")";
        corners.insert({x, y});
      }
      EXPECT_EQ(corners.size(), 4u) << "input " << input << " drawing " << drawing;
    }
  }
}

struct PointCase {
  int32_t input, drawing;
  int32_t x, y;
  int32_t newX, newY;
};

TEST(RotateTouchPoint, TableOfTurns) {
  // 480 x 640 at start; (10, 20) as the screen shows it now.
  const PointCase cases[] = {
      {0, 0, 10, 20, 10, 20},
      {1, 1, 10, 20, 10, 20},
      {2, 2, 10, 20, 10, 20},
      {4, 4, 10, 20, 10, 20},
      // d 90: (W - 1 - y, x). The layout at 90 and the screen at 0: the last column is 479.
      {0, 1, 10, 20, 459, 10},
      {1, 2, 10, 20, 459, 10},
      {2, 4, 10, 20, 459, 10},
      {4, 0, 10, 20, 459, 10},
      // d 180: (W - 1 - x, H - 1 - y)
      {0, 2, 10, 20, 469, 619},
      {2, 0, 10, 20, 469, 619},
      {1, 4, 10, 20, 469, 619},
      {4, 1, 10, 20, 469, 619},
      // d 270: (y, H - 1 - x)
      {1, 0, 10, 20, 20, 629},
      {2, 1, 10, 20, 20, 629},
      {4, 2, 10, 20, 20, 629},
      {0, 4, 10, 20, 20, 629},
  };
  for (const PointCase& c : cases) {
    int32_t x = c.x, y = c.y;
    RotateTouchPoint(&x, &y, c.input, c.drawing, 480, 640);
    EXPECT_EQ(x, c.newX) << "input " << c.input << " drawing " << c.drawing;
    EXPECT_EQ(y, c.newY) << "input " << c.input << " drawing " << c.drawing;
  }
}

TEST(RotateTouchPoint, UnknownCodesLeaveThePoint) {
  int32_t x = 10, y = 20;
  RotateTouchPoint(&x, &y, 3, 1, 480, 640);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  RotateTouchPoint(&x, &y, 0, 270, 480, 640);  // degrees are not codes
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  RotateTouchPoint(nullptr, &y, 0, 1, 480, 640);
  RotateTouchPoint(&x, nullptr, 0, 1, 480, 640);
  EXPECT_EQ(y, 20);
}

TEST(OrientationDegrees, Codes) {
  EXPECT_EQ(OrientationDegrees(0), 0);
  EXPECT_EQ(OrientationDegrees(1), 90);
  EXPECT_EQ(OrientationDegrees(2), 180);
  EXPECT_EQ(OrientationDegrees(4), 270);
  EXPECT_EQ(OrientationDegrees(3), -1);
  EXPECT_EQ(OrientationDegrees(-1), -1);
}

}  // namespace
