/*
 * Checks the directory service wrappers: sessions and nodes are opened through their factories,
 * their name lists are compared with fixed values, and failures must arrive as NSException. A
 * query failure can be injected through a process-wide setting, so the fixture clears it after
 * each test.
 */
#include <gtest/gtest.h>

#include "bridge/services/NSError.h"
#include "bridge/WrapperRegistry.h"
#include "bridge/testing/PooledTest.h"
#include "foundation/services/ODNode.h"
#include "foundation/services/ODSession.h"
#include "framework/Exceptions.h"
#include "native/opendirectory/OpenDirectory.h"

namespace Cocoa {
namespace {

using Names = std::vector<std::string>;

class DirectoryServiceTest : public PooledTest {
protected:
  void TearDown() override {
    LWODSetQueryFailure(0);
    PooledTest::TearDown();
  }
};

TEST_F(DirectoryServiceTest, DefaultSessionIsOneNativeSessionInFreshWrappers) {
  auto first = ODSession::DefaultSession();
  auto second = ODSession::DefaultSession();
  ASSERT_TRUE(IsValid(first));
  // Two wrapper objects, yet Compare gives 0, because both stand for the same native session.
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(0, first->Compare(second.get()));
  EXPECT_EQ((Names{"/Local/Default", "/Search", "/Contacts"}), first->NodeNames());
  // The factory knows the stand-in's classes.
  EXPECT_NE(nullptr, std::dynamic_pointer_cast<ODSession>(NSObjectFromNSPtr(first->Id(), false, true)));
}

TEST_F(DirectoryServiceTest, NodesOpenByNameOrTypeAndListTheirSubnodes) {
  auto session = ODSession::DefaultSession();
  auto search = ODNode::CreateFromSessionAndName(session, "/Search");
  ASSERT_TRUE(IsValid(search));
  EXPECT_EQ(Names{"/Local/Default"}, search->SubnodeNames());
  auto local = ODNode::CreateFromSessionAndType(session, LWODNodeTypeLocalNodes);
  ASSERT_TRUE(IsValid(local));
  EXPECT_EQ(Names{}, local->SubnodeNames());
  EXPECT_NE(nullptr, std::dynamic_pointer_cast<ODNode>(NSObjectFromNSPtr(local->Id(), false, true)));
}

TEST_F(DirectoryServiceTest, ReportedErrorsRaiseTheirCodeDescriptionAndDomain) {
  auto session = ODSession::DefaultSession();
  // Takes any callable. A query that returns normally is recorded as a failure, and an exception
  // of another type leaves the lambda and fails the test through gtest.
  auto expectError = [](auto query, int64_t code, const std::string& message) {
    try {
      query();
      ADD_FAILURE() << "no exception for " << message;
    } catch (const NSException& e) {
      EXPECT_EQ(code, e.ErrorNumber());
      EXPECT_EQ(message, e.Message());
      EXPECT_EQ(LWOD_ERROR_DOMAIN, e.Domain());
    }
  };
  expectError([&] { ODNode::CreateFromSessionAndName(session, "/Nowhere"); }, LWOD_UNKNOWN_NODE_ERROR,
              "Unknown node name.");
  expectError([&] { ODNode::CreateFromSessionAndType(session, 7); }, LWOD_UNKNOWN_NODE_ERROR, "Unknown node type.");
  // The injected code comes back unchanged as the error number, 42 here. It is set last because it
  // stays in force until TearDown puts it back to 0.
  LWODSetQueryFailure(42);
  expectError([&] { session->NodeNames(); }, 42, "The directory service failed.");
}

TEST_F(DirectoryServiceTest, AbsentObjectsGiveEmptyResultsAndANilSessionRaises) {
  // A default-constructed wrapper has no native object, and listing names on it gives an empty
  // vector; only the factory, which needs a session to work with, raises.
  EXPECT_EQ(Names{}, ODSession().NodeNames());
  EXPECT_EQ(Names{}, ODNode().SubnodeNames());
  EXPECT_THROW(ODNode::CreateFromSessionAndName(nullptr, "/Search"), fw::NilObjectException);
}

} // namespace
} // namespace Cocoa
