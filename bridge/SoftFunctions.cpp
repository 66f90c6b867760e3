#include "bridge/SoftFunctions.h"

#include <dlfcn.h>

#include <map>
#include <string>

#include "framework/Exceptions.h"
#include "native/carbon/FileSpecs.h"
#include "native/carbon/SystemAttributes.h"
#include "native/coregraphics/CoreGraphics.h"
#include "native/coremedia/MediaTime.h"
#include "native/fonts/FontService.h"

namespace Cocoa::SoftFunctions {

namespace {

using Key = std::pair<std::string, std::string>; // function, framework

template <class F> void* Address(F* function) { return reinterpret_cast<void*>(function); }

// Our own stand-ins for the frameworks this platform lacks.
std::map<Key, void*, std::less<>> StandIns() {
  std::map<Key, void*, std::less<>> standIns{
      {{"Gestalt", "Carbon.framework"}, Address(&native::carbon::Gestalt)},
      {{"FSMakeFSSpec", "Carbon.framework"}, Address(&native::carbon::FSMakeFSSpec)},
      {{"CMTimeGetSeconds", "CoreMedia.framework"}, Address(&native::coremedia::CMTimeGetSeconds)},
  };
  size_t count = 0;
  const LWCGFunctionEntry* coreGraphics = LWCGFunctionTable(&count);
  for (size_t i = 0; i < count; i++) standIns[{coreGraphics[i].name, "Carbon.framework"}] = coreGraphics[i].address;
  const LWATSFunctionEntry* fontService = LWATSFunctionTable(&count);
  // Assignment overwrites, so a name in both tables keeps the font service's address.
  for (size_t i = 0; i < count; i++) standIns[{fontService[i].name, "Carbon.framework"}] = fontService[i].address;
  // CoreGraphics opens the faces of the font service's fonts.
  LWCGSetPlatformFontResolver(&LWATSFontGetFace);
  return standIns;
}

std::map<Key, void*, std::less<>>& Registry() {
  static std::map<Key, void*, std::less<>> registry = StandIns();
  return registry;
}

void* Find(std::string_view function, std::string_view framework) {
  auto& registry = Registry();
  // The null of a removed entry is returned here too, so dlsym is not asked.
  if (auto found = registry.find(Key(function, framework)); found != registry.end()) return found->second;
  // The framework plays no part here: any loaded library exporting the name can answer. The copy
  // supplies the terminating NUL that a string_view need not have.
  return dlsym(RTLD_DEFAULT, std::string(function).c_str());
}

} // namespace

void* Resolve(std::string_view function, std::string_view framework) {
  if (void* address = Find(function, framework)) return address;
  throw fw::FunctionNotFoundException("Function \"" + std::string(function) + "\" not found in \"" +
                                      std::string(framework) + "\"");
}

bool Exists(std::string_view function, std::string_view framework) { return Find(function, framework) != nullptr; }

void Register(std::string_view function, std::string_view framework, void* address) {
  Registry()[Key(function, framework)] = address;
}

void Unregister(std::string_view function, std::string_view framework) {
  // Stores null instead of erasing, since an erased key would fall through to dlsym.
  Registry()[Key(function, framework)] = nullptr;
}

} // namespace Cocoa::SoftFunctions
