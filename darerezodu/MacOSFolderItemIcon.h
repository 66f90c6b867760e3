#pragma once
// A file's icon as the workspace shows it, as a picture.
#include <cstdint>

#include "framework/FolderItem.h"
#include "framework/Ref.h"
#include "gui/Picture.h"

namespace Cocoa {
class NSImage;
}

namespace MacOSFolderItemExtension {

// The workspace's icon for the file, rendered at size × size points; Nil
// when there is no file, the workspace gives no image or the size is more
// than 4096 points.
fw::Ref<fw::Picture> Icon(const fw::Ref<fw::FolderItem>& file, int64_t size);

// A copy of the image (the shared one keeps its size) rendered at size ×
// size points; Nil for no image and for a size of more than 4096 points.
fw::Ref<fw::Picture> Rendered(const fw::Ref<Cocoa::NSImage>& image, int64_t size);

} // namespace MacOSFolderItemExtension
