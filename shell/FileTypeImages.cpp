/*
 * Expands the image table into static rows and registers them in order.
 */
#include "shell/FileTypeImages.h"

namespace FileTypeImages {

void Initialize() {
  static const fw::FileTypeRow rows[] = {LOREWRIGHT_IMAGE_FILE_TYPES(FW_FILE_TYPE_ROW)};
  fw::DeclareFileTypes(rows, pAllFileTypes);
}

} // namespace FileTypeImages
