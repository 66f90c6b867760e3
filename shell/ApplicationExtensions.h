#pragma once
// Extensions on the application object.
#include "framework/FolderItem.h"
#include "framework/Ref.h"

namespace fw {
class Application;
}

namespace ApplicationExtensions {

// The folder of the application's main bundle (the application object is not
// consulted); NilObjectException when there is no main bundle.
fw::Ref<fw::FolderItem> ApplicationBundle(const fw::Application* app);

} // namespace ApplicationExtensions
