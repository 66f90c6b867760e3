#pragma once
// The extension of a file's name, as the XML file search tests it.
#include "framework/FolderItem.h"
#include "framework/Ref.h"

#include <string>

namespace MacOSFolderItemExtension {

// The text after the name's last ".", as written; "" when the name has no
// dot, when its only dot is a leading one, or when that text holds a blank.
// A Nil file raises fw::NilObjectException.
std::string Extension(const fw::Ref<fw::FolderItem>& file);

} // namespace MacOSFolderItemExtension
