#pragma once
// The lists the image classes answer: native arrays of representations or
// of type names, converted as the image wrappers hand them out.
#include <string>
#include <vector>

#include "bridge/NSObject.h"
#include "foundation/NSArray.h"

namespace Cocoa {

// Each element of the native array in a new W that retains it, in order and
// whatever its class; empty for nil.
template <class W> std::vector<fw::Ref<W>> WrappedElementsOf(id array) {
  auto wrapper = WrapBorrowed<NSArray>(array);
  return wrapper ? wrapper->WrappedElements<W>() : std::vector<fw::Ref<W>>{};
}

// The type names a class method answers, in order; empty for nil and where
// the class lacks the method.
std::vector<std::string> TypeList(Class cls, const char* selector);

// The image type a file's name gives, as the kit finds the representation
// class of a file: its extension, in lower case.
std::string FileTypeOf(const std::string& path);

} // namespace Cocoa
