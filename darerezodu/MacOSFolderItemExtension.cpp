/*
 * Splits the file's name at its dots and takes the last field, unless the name's shape speaks
 * against an extension.
 */
#include "darerezodu/MacOSFolderItemExtension.h"

#include "framework/Exceptions.h"
#include "framework/Text.h"

namespace MacOSFolderItemExtension {

std::string Extension(const fw::Ref<fw::FolderItem>& file) {
  if (!file) throw fw::NilObjectException("No file to take the extension of.");
  const std::string name = file->Name();
  const std::vector<std::string> fields = fw::Split(name, ".");
  if (fields.size() < 2) return "";
  // ".profile" splits into an empty field and "profile"; ".a.xml" has three fields and still gives
  // "xml".
  if (fields.size() == 2 && name.front() == '.') return "";
  const std::string& last = fields.back();
  return last.find(' ') == std::string::npos ? last : "";
}

} // namespace MacOSFolderItemExtension
