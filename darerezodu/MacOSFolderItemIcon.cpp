#include "darerezodu/MacOSFolderItemIcon.h"

#include "appkit/NSImage.h"
#include "foundation/workspace/NSWorkspace.h"

namespace MacOSFolderItemExtension {

namespace {

// No icon is drawn larger than this (64 MB of pixels, rendered in about a
// second); an icon of 20,000 points took minutes and gigabytes.
constexpr int64_t kLargestSide = 4096;

} // namespace

fw::Ref<fw::Picture> Icon(const fw::Ref<fw::FolderItem>& file, int64_t size) {
  // The workspace hands every caller the same image.
  return Rendered(Cocoa::NSWorkspace::IconForFile(file), size);
}

fw::Ref<fw::Picture> Rendered(const fw::Ref<Cocoa::NSImage>& image, int64_t size) {
  if (!Cocoa::IsValid(image) || size > kLargestSide) return nullptr;
  fw::Ref<Cocoa::NSImage> copy = image->Copy();
  if (!Cocoa::IsValid(copy)) return nullptr;
  copy->SetSize(double(size), double(size));
  return copy->MakePicture();
}

} // namespace MacOSFolderItemExtension
