#pragma once
// Cocoa::NSDockTile: a dock tile: its badge label (also as a number), content
// view, owner, size, application badge and redisplay. The application's and
// windows' tiles are wrapped borrowed; the constructor makes a free-standing one.
#include <cstdint>
#include <string>

#include "bridge/NSObject.h"
#include "bridge/Structures.h"

namespace Cocoa {

class NSDockTile : public NSObject {
public:
  using NSObject::NSObject;
  // A new native tile the wrapper owns.
  NSDockTile();

  std::string BadgeLabel() const { return Send<std::string>("badgeLabel"); }
  void SetBadgeLabel(const std::string& label) { Send<void>("setBadgeLabel:", label); }
  // The label read as a number, truncated toward zero ("-4.9" gives -4; no
  // label 0); set as plain decimal text, so 0 shows "0".
  int64_t BadgeValue() const;
  void SetBadgeValue(int64_t value);
  // Bare view pointers, neither wrapped nor retained.
  id ContentView() const { return Send<id>("contentView"); }
  void SetContentView(id view) { Send<void>("setContentView:", view); }
  id Owner() const { return Send<id>("owner"); }
  bool ShowsApplicationBadge() const { return Send<bool>("showsApplicationBadge"); }
  void SetShowsApplicationBadge(bool value) { Send<void>("setShowsApplicationBadge:", value); }
  NSSize Size() const { return Send<NSSize>("size"); }
  virtual void Display() { Send<void>("display"); }
};

} // namespace Cocoa
