#pragma once
// A file's icon as the workspace shows it, as a picture.
#include <cstdint>

#include "framework/FolderItem.h"
#include "framework/Ref.h"
#include "gui/Picture.h"

namespace MacOSFolderItemExtension {

// The workspace's icon for the file, rendered at size × size points; Nil
// when there is no file or the workspace gives no image.
fw::Ref<fw::Picture> Icon(const fw::Ref<fw::FolderItem>& file, int64_t size);

} // namespace MacOSFolderItemExtension
