/*
 * Sends bytes through file handles over a pipe, a temporary file, a bare descriptor and the
 * standard streams, and checks what comes back. The handles keep native state between calls,
 * namely the file position and whether the write end is open, so the order of writes, seeks and
 * closes decides each result. The last test covers wrappers that hold no native object, which
 * answer without failing.
 */
#include <gtest/gtest.h>

#include <fcntl.h>

#include <string>

#include "bridge/testing/PooledTest.h"
#include "corefoundation/tests/ScopedTemporaryFolder.h"
#include "foundation/NSData.h"
#include "foundation/NSFileHandle.h"

namespace Cocoa {
namespace {

class NSFileHandleTest : public PooledTest {
protected:
  CoreFoundation::testing::ScopedTemporaryFolder mFolder;
};

TEST_F(NSFileHandleTest, APipeCarriesEveryByte) {
  // The explicit length keeps the NUL inside the text: a, NUL, b, 0xff and newline make 5 bytes,
  // where a plain literal would stop after the first.
  const std::string bytes("a\0b\xff\n", 5);
  auto pipe = NSPipe::NewPipe();
  ASSERT_TRUE(IsValid(pipe));
  auto writer = pipe->WriteHandle();
  writer->Write(fw::New<NSData>(std::string_view(bytes)));
  writer->Write(nullptr);  // nothing is sent
  // ReadAll reads until end of file, which a pipe reaches once its write end is closed; without
  // this the read below would wait for ever.
  writer->Close();
  EXPECT_EQ(pipe->ReadHandle()->ReadAll()->StringValue(), bytes);
  EXPECT_NE(pipe->ReadHandle(), pipe->ReadHandle());  // a new wrapper each time
  EXPECT_EQ(pipe->ReadHandle()->Compare(pipe->ReadHandle().get()), 0);
}

TEST_F(NSFileHandleTest, SeekingAndTruncatingAFile) {
  const std::string path = mFolder.WriteFile("notes.txt", "");
  auto handle = NSFileHandle::NewReadWriteHandle(path);
  ASSERT_TRUE(IsValid(handle));
  handle->Write(fw::New<NSData>(std::string_view("hello world")));
  EXPECT_EQ(handle->Offset(), 11u);
  handle->SetOffset(6);
  EXPECT_EQ(handle->Read(5)->StringValue(), "world");
  // The position is 11 after reading five bytes from 6, so it now lies past the new end; seeking
  // to the end brings it back to 5.
  handle->Truncate(5);
  EXPECT_EQ(handle->SeekToEndofFile(), 5u);
  handle->Synchronize();
  handle->SetOffset(0);
  EXPECT_EQ(handle->ReadAll()->StringValue(), "hello");
  EXPECT_EQ(handle->Read(0)->Length(), 0);
  handle->Close();
  EXPECT_EQ(NSFileHandle::NewReadHandle(mFolder.Path("absent")), nullptr);
  // Opening for writing does not create the file: an absent path gives a null reference, not a
  // wrapper without an object.
  EXPECT_EQ(NSFileHandle::NewWriteHandle(mFolder.Path("absent")), nullptr);
}

TEST_F(NSFileHandleTest, HandlesOnDescriptorsAndStandardStreams) {
  const int descriptor = open(mFolder.WriteFile("data", "xyz").c_str(), O_RDONLY);
  auto handle = fw::New<NSFileHandle>(int64_t(descriptor), true);
  EXPECT_EQ(handle->FileDescriptor(), descriptor);
  EXPECT_EQ(handle->AvailableData()->StringValue(), "xyz");
  EXPECT_EQ(NSFileHandle::Stdin()->FileDescriptor(), 0);
  EXPECT_EQ(NSFileHandle::Stdout()->FileDescriptor(), 1);
  EXPECT_EQ(NSFileHandle::Stderr()->FileDescriptor(), 2);
  EXPECT_NE(NSFileHandle::Stdout(), NSFileHandle::Stdout());
  EXPECT_EQ(NSFileHandle::Null()->ReadAll()->Length(), 0);
}

TEST_F(NSFileHandleTest, WrappersWithoutAnObjectAnswerWrappersWithoutObjects) {
  auto pipe = fw::New<NSPipe>(nullptr, false);
  // The reference is not null, but the wrapper behind it has no native object, so callers must
  // test with IsValid.
  ASSERT_NE(pipe->ReadHandle(), nullptr);
  EXPECT_FALSE(IsValid(pipe->ReadHandle()));
  EXPECT_FALSE(IsValid(pipe->WriteHandle()));
  auto handle = fw::New<NSFileHandle>(nullptr, false);
  ASSERT_NE(handle->ReadAll(), nullptr);
  EXPECT_FALSE(IsValid(handle->ReadAll()));
  EXPECT_EQ(handle->Offset(), 0u);
}

} // namespace
} // namespace Cocoa
