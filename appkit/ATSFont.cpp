/*
 * Finds fonts in the system font service and asks it for their names, metrics and file. Every
 * service function is called by name at run time through SoftCall, so nothing here links to Carbon
 * directly. The finders turn a name into a numeric reference, and the other methods pass that
 * reference back through ConvertedReference, which a subclass may override.
 */
#include "appkit/ATSFont.h"

#include "bridge/FileManager.h"
#include "bridge/Messaging.h"
#include "bridge/NativeString.h"
#include "bridge/SoftFunctions.h"

namespace ATSForFonts {

namespace {

constexpr const char* Carbon = "Carbon.framework";
constexpr uint32_t DefaultOptions = 0;
using OSStatus = int32_t;

// Whether the file functions exist, asked once per process.
struct FileFunctions {
  // Tells "not asked yet" from "asked and absent", which the two false flags alone could not.
  bool needCheck = true;
  bool newFunctionIsAvailable = false;
  bool oldFunctionIsAvailable = false;
};

FileFunctions& Functions() {
  static FileFunctions functions;
  return functions;
}

} // namespace

fw::Ref<ATSFont> ATSFont::Find(const char* function, std::string_view name) {
  Cocoa::NativeString nativeName(name);
  const uint32_t reference = Cocoa::SoftCall<uint32_t(id, uint32_t)>(function, Carbon, nativeName.Get(), DefaultOptions);
  // Zero is the service's answer for no such font, so an object made here starts with a nonzero
  // reference.
  if (reference == 0) return nullptr;
  // The constructor is private, so a general make function could not reach it.
  return fw::Ref<ATSFont>(new ATSFont(reference));
}

fw::Ref<ATSFont> ATSFont::FindFromName(std::string_view name) { return Find("ATSFontFindFromName", name); }

fw::Ref<ATSFont> ATSFont::FindFromPostScriptName(std::string_view name) {
  return Find("ATSFontFindFromPostScriptName", name);
}

std::string ATSFont::NameBy(const char* function) const {
  const uint32_t reference = ConvertedReference();
  // Checked again because an overridden ConvertedReference may give zero.
  if (reference == 0) return {};
  id name = nullptr;
  const OSStatus status = Cocoa::SoftCall<OSStatus(uint32_t, uint32_t, id*)>(function, Carbon, reference, DefaultOptions, &name);
  if (status != 0 || !name) return {};
  // The text is copied out before the release, since the service hands the name over to the caller
  // and it may be gone afterwards.
  std::string text = Cocoa::StringFromNative(name);
  Cocoa::ReleaseQuietly(name);
  return text;
}

std::string ATSFont::Name() const { return NameBy("ATSFontGetName"); }
std::string ATSFont::PostScriptName() const { return NameBy("ATSFontGetPostScriptName"); }

ATSFontMetrics ATSFont::MetricsBy(const char* function) const {
  // The service writes straight into this packed record of 4 + 14 × 8 = 116 bytes, so its field
  // order and packing must stay as they are. The status is not looked at: a call that writes
  // nothing leaves the zeros set here.
  ATSFontMetrics metrics;
  Cocoa::SoftCall<OSStatus(uint32_t, uint32_t, ATSFontMetrics*)>(function, Carbon, ConvertedReference(), DefaultOptions,
                                                                  &metrics);
  return metrics;
}

ATSFontMetrics ATSFont::HorizontalMetrics() const { return MetricsBy("ATSFontGetHorizontalMetrics"); }
ATSFontMetrics ATSFont::VerticalMetrics() const { return MetricsBy("ATSFontGetVerticalMetrics"); }

fw::Ref<fw::FolderItem> ATSFont::File() const {
  FileFunctions& functions = Functions();
  if (functions.needCheck) {
    functions.newFunctionIsAvailable = Cocoa::SoftFunctions::Exists("ATSFontGetFileReference", Carbon);
    functions.oldFunctionIsAvailable = Cocoa::SoftFunctions::Exists("ATSFontGetFileSpecification", Carbon);
    functions.needCheck = false;
  }
  // The newer function decides alone where it exists: if it fails for a font, the answer is Nil
  // and the older one is not tried.
  if (functions.newFunctionIsAvailable) {
    FileManager::FSRef record;
    const OSStatus status = Cocoa::SoftCall<OSStatus(uint32_t, uint8_t*)>("ATSFontGetFileReference", Carbon,
                                                                          ConvertedReference(), record.Data()->Data());
    return status == 0 ? FileManager::GetFolderItemFromFSRef(record) : nullptr;
  }
  // Reached only where the newer function is absent. With neither present, the file is Nil for
  // every font.
  if (functions.oldFunctionIsAvailable) {
    FileManager::FSSpec spec;
    const OSStatus status = Cocoa::SoftCall<OSStatus(uint32_t, FileManager::FSSpec*)>(
        "ATSFontGetFileSpecification", Carbon, ConvertedReference(), &spec);
    return status == 0 ? FileManager::GetFolderItemFromFSSpec(spec) : nullptr;
  }
  return nullptr;
}

} // namespace ATSForFonts
