// NSColorSpace: the CoreGraphics space and the list of spaces by model, which
// GNUstep lacks. Its RGB, grey and CMYK spaces answer our layer's device
// space of that model (our layer has no other to match them); the other
// models have none.
#include <vector>

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "native/coregraphics/CoreGraphics.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

// The kit's model numbers.
constexpr int64_t kGrayModel = 0, kRGBModel = 1, kCMYKModel = 2;

// The spaces GNUstep makes, in the order the list answers them.
constexpr const char* kSpaceFactories[] = {"deviceRGBColorSpace", "genericRGBColorSpace", "deviceGrayColorSpace",
                                           "genericGrayColorSpace", "deviceCMYKColorSpace", "genericCMYKColorSpace"};

// Made once and kept for the process, as the kit's spaces are: the getter hands them out unretained.
void* SpaceCGColorSpace(id self, SEL) {
  static CGColorSpaceRef rgb = CGColorSpaceCreateDeviceRGB(), gray = CGColorSpaceCreateDeviceGray(),
                         cmyk = CGColorSpaceCreateDeviceCMYK();
  switch (Send<int64_t>(self, "colorSpaceModel")) {
  case kRGBModel: return rgb;
  case kGrayModel: return gray;
  case kCMYKModel: return cmyk;
  default: return nullptr;
  }
}

id AvailableColorSpacesWithModel(id self, SEL, int64_t model) {
  id spaces = Send<id>(CachedClass<"NSMutableArray">(), "array");
  for (const char* factory : kSpaceFactories) {
    id space = SendIfResponds<id>(self, factory);
    if (space && Send<int64_t>(space, "colorSpaceModel") == model && !Send<bool>(spaces, "containsObject:", space))
      Send<void>(spaces, "addObject:", space);
  }
  return spaces;
}

const Shim kColorSpaceShims[] = {
    {"NSColorSpace", "CGColorSpace", "^v@:", GuardedIMP<&SpaceCGColorSpace>()},
    {"NSColorSpace", "availableColorSpacesWithModel:", "@@:q", GuardedIMP<&AvailableColorSpacesWithModel>(), true},
};

} // namespace

std::span<const Shim> ColorSpaceShims() { return kColorSpaceShims; }

} // namespace Cocoa::Shims
