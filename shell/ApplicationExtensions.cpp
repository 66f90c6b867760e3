/*
 * Asks Core Foundation for the main bundle on each call and hands back its folder, or throws when
 * there is none.
 */
#include "shell/ApplicationExtensions.h"

#include "corefoundation/CFBundle.h"
#include "framework/Exceptions.h"

namespace ApplicationExtensions {

fw::Ref<fw::FolderItem> ApplicationBundle(const fw::Application*) {
  auto bundle = CoreFoundation::CFBundle::Application();
  if (!bundle) throw fw::NilObjectException("There is no main bundle.");
  return bundle->FolderItemValue();
}

} // namespace ApplicationExtensions
