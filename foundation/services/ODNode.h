#pragma once
// Cocoa::ODNode: a directory node of a session, opened by name or by node
// type, and the names of its subnodes.
#include <cstdint>
#include <string>
#include <vector>

#include "bridge/NSObject.h"
#include "foundation/services/ODSession.h"

namespace Cocoa {

class ODNode : public NSObject {
public:
  using NSObject::NSObject;
  // A Nil session raises fw::NilObjectException before anything is sent; a
  // reported error raises Cocoa::NSException. A nil node without an error
  // gives a wrapper without an object.
  static fw::Ref<ODNode> CreateFromSessionAndName(const fw::Ref<ODSession>& session, const std::string& name);
  static fw::Ref<ODNode> CreateFromSessionAndType(const fw::Ref<ODSession>& session, int64_t type);
  // As ODSession::NodeNames.
  virtual std::vector<std::string> SubnodeNames() const;
};

} // namespace Cocoa
