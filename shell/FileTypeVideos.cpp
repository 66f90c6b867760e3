/*
 * Expands the video table into static rows and registers them in order.
 */
#include "shell/FileTypeVideos.h"

namespace FileTypeVideos {

void Initialize() {
  static const fw::FileTypeRow rows[] = {LOREWRIGHT_VIDEO_FILE_TYPES(FW_FILE_TYPE_ROW)};
  fw::DeclareFileTypes(rows, pAllFileTypes);
}

} // namespace FileTypeVideos
