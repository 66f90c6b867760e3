#include "appkit/NSParagraphStyle.h"

namespace Cocoa {

fw::Ref<NSParagraphStyle> NSParagraphStyle::Default() {
  return WrapBorrowed<NSParagraphStyle>(Cocoa::Send<id>(NSClassFromString("NSParagraphStyle"), "defaultParagraphStyle"));
}

int64_t NSParagraphStyle::LineBreakMode() const { return Send<int64_t>("lineBreakMode"); }

void NSMutableParagraphStyle::SetLineBreakMode(int64_t mode) { Send<void>("setLineBreakMode:", mode); }

} // namespace Cocoa
