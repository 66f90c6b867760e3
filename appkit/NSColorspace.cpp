/*
 * Hands out the system's colour spaces as wrappers and forwards a space's queries to its native
 * object. The named factories all go through Named, which asks the class for the selector only if
 * it responds. AvailableColorSpaces reads a native array instead, and the instance getters are
 * single sends.
 */
#include "appkit/NSColorspace.h"

#include "foundation/NSArray.h"
#include "foundation/NSData.h"

namespace Cocoa {

Class NSColorspace::ClassRef() { return CachedClass<"NSColorSpace">(); }

fw::Ref<NSColorspace> NSColorspace::Named(const char* selector) {
  // Built directly rather than with WrapBorrowed, which can answer Nil, because the factories must
  // give a wrapper even when the answer is nil. The false marks the space as not owned.
  return fw::New<NSColorspace>(Cocoa::SendIfResponds<id>(AsId(NSClassFromString("NSColorSpace")), selector), false);
}

fw::Ref<NSColorspace> NSColorspace::AdobeRGB1998ColorSpace() { return Named("adobeRGB1998ColorSpace"); }
fw::Ref<NSColorspace> NSColorspace::DeviceCMYKColorSpace() { return Named("deviceCMYKColorSpace"); }
fw::Ref<NSColorspace> NSColorspace::DeviceGrayColorSpace() { return Named("deviceGrayColorSpace"); }
fw::Ref<NSColorspace> NSColorspace::DeviceRGBColorSpace() { return Named("deviceRGBColorSpace"); }
fw::Ref<NSColorspace> NSColorspace::GenericCMYKColorSpace() { return Named("genericCMYKColorSpace"); }
fw::Ref<NSColorspace> NSColorspace::GenericGamma22GrayColorSpace() { return Named("genericGamma22GrayColorSpace"); }
fw::Ref<NSColorspace> NSColorspace::GenericGrayColorSpace() { return Named("genericGrayColorSpace"); }
fw::Ref<NSColorspace> NSColorspace::GenericRGBColorSpace() { return Named("genericRGBColorSpace"); }
fw::Ref<NSColorspace> NSColorspace::sRGBColorSpace() { return Named("sRGBColorSpace"); }

std::vector<fw::Ref<NSColorspace>> NSColorspace::AvailableColorSpaces(NSColorSpaceModel model) {
  auto spaces = WrapBorrowed<NSArray>(Cocoa::Send<id>(AsId(ClassRef()), "availableColorSpacesWithModel:", model));
  // A nil native array gives a Nil wrapper, so it is tested before its elements are read.
  return spaces ? spaces->WrappedElements<NSColorspace>() : std::vector<fw::Ref<NSColorspace>>{};
}

void* NSColorspace::CGColorSpace() const { return Send<void*>("CGColorSpace"); }
void* NSColorspace::ColorSyncProfile() const { return Send<void*>("colorSyncProfile"); }
NSColorspace::NSColorSpaceModel NSColorspace::ColorSpaceModel() const {
  return Send<NSColorSpaceModel>("colorSpaceModel");
}
fw::Ref<NSData> NSColorspace::ICCProfileData() const { return WrapBorrowed<NSData>(Send<id>("ICCProfileData")); }
std::string NSColorspace::LocalizedName() const { return Send<std::string>("localizedName"); }
// Alpha is not counted: an RGB space answers 3, so NSColor::ColorspaceColor needs 4 values for it.
int64_t NSColorspace::NumberOfColorComponents() const { return Send<int64_t>("numberOfColorComponents"); }

} // namespace Cocoa
