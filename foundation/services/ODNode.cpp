/*
 * Opens directory nodes through one template, which sends the session, a name or type and an error
 * slot, and lists subnodes through DirectoryNames.
 */
#include "foundation/services/ODNode.h"

#include "bridge/services/NSError.h"
#include "framework/Exceptions.h"

namespace Cocoa {

namespace {

template <class Argument>
fw::Ref<ODNode> NodeFrom(const fw::Ref<ODSession>& session, const char* selector, const Argument& argument) {
  if (!session) throw fw::NilObjectException("The session is Nil.");
  id error = nullptr;
  id node = Cocoa::Send<id>(NSClassFromString("ODNode"), selector, session->Id(), argument, &error);
  // Tested before wrapping, because WrapAlways accepts a nil node too and the reported failure
  // would be lost.
  if (error) throw NSException(error);
  return WrapAlways<ODNode>(node);
}

} // namespace

fw::Ref<ODNode> ODNode::CreateFromSessionAndName(const fw::Ref<ODSession>& session, const std::string& name) {
  return NodeFrom(session, "nodeWithSession:name:error:", name);
}

fw::Ref<ODNode> ODNode::CreateFromSessionAndType(const fw::Ref<ODSession>& session, int64_t type) {
  return NodeFrom(session, "nodeWithSession:type:error:", type);
}

std::vector<std::string> ODNode::SubnodeNames() const { return DirectoryNames(*this, "subnodeNamesAndReturnError:"); }

} // namespace Cocoa
