#include "darerezodu/MacOSFolderItemIcon.h"

#include "appkit/NSImage.h"
#include "foundation/workspace/NSWorkspace.h"

namespace MacOSFolderItemExtension {

fw::Ref<fw::Picture> Icon(const fw::Ref<fw::FolderItem>& file, int64_t size) {
  fw::Ref<Cocoa::NSImage> shared = Cocoa::NSWorkspace::IconForFile(file);
  if (!Cocoa::IsValid(shared)) return nullptr;
  // The workspace hands every caller the same image.
  fw::Ref<Cocoa::NSImage> image = shared->Copy();
  if (!Cocoa::IsValid(image)) return nullptr;
  image->SetSize(double(size), double(size));
  return image->MakePicture();
}

} // namespace MacOSFolderItemExtension
