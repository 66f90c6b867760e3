#pragma once
// Cocoa::NSTextList: a native text list: its marker format, options, first
// item number, and the marker text of any item.
#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/NSObject.h"

namespace Cocoa {

class NSTextList : public NSObject {
public:
  using NSObject::NSObject;
  // The options are the native list option bits, sent unchanged.
  NSTextList(std::string_view markerFormat, uint32_t options);

  // The item number goes unchanged (the starting number is not added).
  virtual std::string Marker(int64_t itemNumber) const;

  uint32_t ListOptions() const;
  std::string MarkerFormat() const;
  int64_t StartingItemNumber() const;
  void SetStartingItemNumber(int64_t number) const;
};

} // namespace Cocoa
