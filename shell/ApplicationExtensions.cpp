#include "shell/ApplicationExtensions.h"

#include "corefoundation/CFBundle.h"
#include "framework/Exceptions.h"

namespace ApplicationExtensions {

fw::Ref<fw::FolderItem> ApplicationBundle(const fw::Application&) {
  auto bundle = CoreFoundation::CFBundle::Application();
  if (!CoreFoundation::IsValid(bundle)) throw fw::NilObjectException("The application has no main bundle");
  return bundle->FolderItemValue();
}

} // namespace ApplicationExtensions
