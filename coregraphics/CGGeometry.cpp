/*
 * Supplies the value structures, exported constants and C arrays that the drawing wrappers pass to
 * the native layer. Constants are copied byte for byte from a bundle's data symbol, and vectors
 * are copied into memory blocks whose data pointer goes to C functions.
 */
#include "coregraphics/CGGeometry.h"

#include <cstring>

#include "bridge/Sizes.h"
#include "corefoundation/CFBundle.h"
#include "corefoundation/CarbonBundle.h"

namespace CoreGraphics {

namespace {

// The bytes of the Carbon bundle's data symbol; zeros when it is not exported.
template <class T> T ExportedValue(const std::string& symbol) {
  // Starts as zeros, which is what the caller gets if either lookup below fails.
  T value{};
  auto bundle = Carbon::Bundle();
  if (!bundle) return value;
  if (const void* address = bundle->DataPointerNotRetained(symbol)) std::memcpy(&value, address, sizeof(T));
  return value;
}

// An empty vector gives a block of length 0, not Nil as CFloatArray does.
template <class T> fw::Ref<fw::MemoryBlock> ElementsArray(const std::vector<T>& elements) {
  auto block = fw::New<fw::MemoryBlock>(int64_t(elements.size() * sizeof(T)));
  if (!elements.empty()) std::memcpy(block->Data(), elements.data(), elements.size() * sizeof(T));
  return block;
}

} // namespace

CGPoint CGPointMake(double x, double y) { return {x, y}; }
CGSize CGSizeMake(double width, double height) { return {width, height}; }
CGRect CGRectMake(double x, double y, double width, double height) {
  return {CGPointMake(x, y), CGSizeMake(width, height)};
}

CGRect CGRectNull() { return ExportedValue<CGRect>("CGRectNull"); }
CGAffineTransform CGAffineTransformIdentity() { return ExportedValue<CGAffineTransform>("CGAffineTransformIdentity"); }

fw::Ref<fw::MemoryBlock> CArray(const std::vector<CGPoint>& points) { return ElementsArray(points); }
fw::Ref<fw::MemoryBlock> CArray(const std::vector<CGRect>& rects) { return ElementsArray(rects); }

fw::Ref<fw::MemoryBlock> CFloatArray(const std::vector<double>& values) {
  if (values.empty()) return nullptr;
  auto block = fw::New<fw::MemoryBlock>(quenblat_32_64bits_savviness::SizeOfDouble() * int64_t(values.size()));
  // SetValue takes a byte offset, not an index: with 8-byte doubles the third value goes to offset
  // 16.
  for (size_t i = 0; i < values.size(); i++)
    block->SetValue(quenblat_32_64bits_savviness::SizeOfDouble() * int64_t(i), values[i]);
  return block;
}

} // namespace CoreGraphics
