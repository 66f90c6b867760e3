#pragma once
// The workspace's file operations on the names of a source folder: copy,
// move and link into a destination folder; duplicate, recycle and destroy in
// place. An operation either checks out for every name or changes nothing:
// a name that is empty, ".", ".." or holds a "/", a missing item, or an
// existing destination refuses the whole operation, since a name could
// otherwise act outside the folder and destroy cannot be undone.
#include <string>
#include <vector>

namespace native::workspace {

// `operation` is one of the platform's operation names: "copy", "move",
// "link", "duplicate", "recycle" or "destroy"; any other is refused.
// `destination` is used by copy, move and link only.
bool PerformFileOperation(const std::string& operation, const std::string& source, const std::string& destination,
                          const std::vector<std::string>& names);

} // namespace native::workspace
