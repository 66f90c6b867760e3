#pragma once
// Cocoa::NSTableColumn and Cocoa::NSTableHeaderView: a table column (made by
// identifier; header title and width) and a table header view.
#include <string>

#include "bridge/NSObject.h"

namespace Cocoa {

class NSTableColumn : public NSObject {
public:
  using NSObject::NSObject;
  // A new native column the wrapper owns.
  explicit NSTableColumn(const std::string& identifier);

  // The header cell's text; nothing happens for a column without one.
  virtual void SetTitle(const std::string& title);
  double Width() const { return Send<double>("width"); }
  // The kit keeps single precision: the value is rounded to it first.
  void SetWidth(double width);
};

class NSTableHeaderView : public NSObject {
public:
  using NSObject::NSObject;
  // A new native header view the wrapper owns.
  NSTableHeaderView();
};

} // namespace Cocoa
