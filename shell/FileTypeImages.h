#pragma once
// The declared image file types. Initialize() builds and registers them once
// at start-up, in table order; until then every accessor answers Nil.
#include "framework/FileTypeSet.h"

// Accessor, Name, Extensions, MacType, MacCreator, UTI ("" where none is assigned).
#define LOREWRIGHT_IMAGE_FILE_TYPES(ROW) \
  ROW(Jpeg, "image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw", "public.jpeg") \
  ROW(Png, "image/png", ".png", "PNGf", "ogle", "public.png") \
  ROW(ImageGif, "image/gif", ".gif", "GIFf", "prvw", "com.compuserve.gif") \
  ROW(ImageTiff, "image/tiff", ".jfx;.tif;.tiff", "TIFF", "????", "public.tiff") \
  ROW(ImageTbn, "image/tbn", ".tbn", "JPEG", "prvw", "public.tbn")

namespace FileTypeImages {

LOREWRIGHT_IMAGE_FILE_TYPES(FW_DECLARE_FILE_TYPE)

// The set's types in creation order, the same objects as the accessors'.
inline std::vector<fw::Ref<fw::FileType>> pAllFileTypes;

void Initialize();

} // namespace FileTypeImages
