#pragma once
// Property-list files for the native dictionaries and arrays, through the
// file road (bridge/FileRoad.h): a list is read from the bytes the road reads
// and written in place through the road's own open, never by handing GNUstep
// the name again (it would block on a fifo put in the file's place after the
// road looked).
#include <string>

#include "bridge/NSObject.h"
#include "framework/Ref.h"

namespace Cocoa::PropertyListFiles {

// The property list in the regular file the path or URL names, when it is
// an instance of the class (LWCFCopyPropertyListInFile tells how it is
// read); Nil otherwise. NilObjectException without a class name.
fw::Ref<NSObject> ListInFile(std::string_view path, const char* className);
fw::Ref<NSObject> ListInFile(id url, const char* className);

// Writes the list at the path the road found writable (WritablePath), when
// it is a property list: atomically by GNUstep's own writing, else in place
// with the bytes GNUstep writes. Whether it was written.
bool WriteToFile(id list, const std::string& path, bool atomically);
// The same at the URL the road found writable.
bool WriteToURL(id list, id url, bool atomically);

} // namespace Cocoa::PropertyListFiles
