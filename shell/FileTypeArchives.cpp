/*
 * Expands the archive table into static rows and registers them in pAllFileTypes.
 */
#include "shell/FileTypeArchives.h"

namespace FileTypeArchives {

void Initialize() {
  static const fw::FileTypeRow rows[] = {LOREWRIGHT_ARCHIVE_FILE_TYPES(FW_FILE_TYPE_ROW)};
  fw::DeclareFileTypes(rows, pAllFileTypes);
}

} // namespace FileTypeArchives
