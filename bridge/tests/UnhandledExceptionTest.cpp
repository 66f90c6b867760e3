/*
 * Checks what happens to an exception that nothing caught: it goes to the log, or to the installed
 * handler if there is one. The fixture redirects the log into a vector, so each test can count and
 * search the lines written. Handler and sink are process-wide state, so both are put back after
 * every test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "bridge/UnhandledException.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RaiseNatively.h"
#include "framework/Exceptions.h"
#include "framework/System.h"

namespace Cocoa {
namespace {

class UnhandledExceptionTest : public PooledTest {
protected:
  void SetUp() override {
    PooledTest::SetUp();
    mPreviousSink = fw::System::SetLogSink([this](const std::string& line) { logged.push_back(line); });
  }
  void TearDown() override {
    // The tests' handlers capture locals by reference, which are gone by now, and the sink
    // captures this fixture; neither may outlive the test.
    SetUnhandledExceptionHandler(nullptr);
    fw::System::SetLogSink(mPreviousSink);
    PooledTest::TearDown();
  }
  static std::exception_ptr Failure(const char* text) {
    return std::make_exception_ptr(std::runtime_error(text));
  }
  std::vector<std::string> logged;

private:
  fw::System::LogSink mPreviousSink;
};

TEST_F(UnhandledExceptionTest, LoggedUntilAHandlerIsInstalled) {
  ReportUnhandledException(Failure("early"));
  ASSERT_EQ(1u, logged.size());
  EXPECT_NE(std::string::npos, logged[0].find("early"));
}

TEST_F(UnhandledExceptionTest, ExceptionsDuringTheHandlerAreOnlyLogged) {
  int handled = 0;
  SetUnhandledExceptionHandler([&](std::exception_ptr) {
    // A report made while the handler runs must not enter it again, so "nested" is logged first
    // and the count stays at 1. The exception thrown below then becomes the second log line.
    ++handled;
    // e.g. a paint handler failing inside the error dialog's modal loop
    ReportUnhandledException(Failure("nested"));
    throw std::runtime_error("handler itself failed");
  });
  ReportUnhandledException(Failure("first"));
  EXPECT_EQ(1, handled);
  ASSERT_EQ(2u, logged.size());
  EXPECT_NE(std::string::npos, logged[0].find("nested"));
  EXPECT_NE(std::string::npos, logged[1].find("handler itself failed"));
  // The handler runs again although it threw last time, so the mark that it is busy has to be
  // cleared on the exception path as well.
  ReportUnhandledException(Failure("second"));
  EXPECT_EQ(2, handled);
}

TEST_F(UnhandledExceptionTest, TheHandlerAlwaysGetsAnExceptionItCanRethrow) {
  std::string message;
  SetUnhandledExceptionHandler([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const fw::RuntimeException& error) {
      message = error.Message();
    }
  });
  // Rethrowing a null exception_ptr is undefined behavior, so the handler is given a
  // RuntimeException in its place.
  ReportUnhandledException(nullptr);
  EXPECT_EQ("An exception of unknown type.", message);
}

TEST_F(UnhandledExceptionTest, AHandlerFailingWithAnObjectiveCExceptionIsLogged) {
  SetUnhandledExceptionHandler([](std::exception_ptr) { RaiseNatively(); });
  ReportUnhandledException(Failure("first"));
  ASSERT_EQ(1u, logged.size());
  EXPECT_NE(std::string::npos, logged[0].find("NSRangeException")) << logged[0];
  EXPECT_NE(std::string::npos, logged[0].find("objectAtIndex:")) << logged[0];
}

} // namespace
} // namespace Cocoa
