#pragma once
// A colour as the framework stores it: 8-bit red, green and blue and an
// alpha byte that counts transparency (0 opaque, 255 fully transparent).
#include <algorithm>
#include <cstdint>

namespace fw {

struct Color {
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;
  uint8_t Alpha = 0;

  // 0xAARRGGBB, the order in which the framework writes colours as text.
  uint32_t Value() const {
    return uint32_t(Alpha) << 24 | uint32_t(Red) << 16 | uint32_t(Green) << 8 | Blue;
  }
  static Color FromValue(uint32_t argb) {
    return {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)};
  }
  // The framework's colour function: red, green, blue and transparency,
  // each clamped to 0-255.
  static Color RGB(int64_t red, int64_t green, int64_t blue, int64_t transparency = 0) {
    const auto channel = [](int64_t value) { return uint8_t(std::clamp<int64_t>(value, 0, 255)); };
    return {channel(red), channel(green), channel(blue), channel(transparency)};
  }
  bool operator==(const Color &) const = default;
};

} // namespace fw
