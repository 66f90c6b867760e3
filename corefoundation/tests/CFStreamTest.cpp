#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bridge/AutoreleasePool.h"
#include "bridge/testing/PooledTest.h"
#include "corefoundation/CFBoolean.h"
#include "corefoundation/CFNumber.h"
#include "corefoundation/CFStream.h"
#include "corefoundation/CFURL.h"
#include "corefoundation/tests/ScopedTemporaryFolder.h"
#include "framework/Exceptions.h"
#include "framework/MemoryBlock.h"

namespace CoreFoundation {

struct CFStreamInternals {
  static bool NewBoundPair(fw::Ref<CFReadStream>& read, fw::Ref<CFWriteStream>& write, int64_t size) {
    return CFStream::NewBoundPair(read, write, size);
  }
};

namespace {

class CFStreamTest : public Cocoa::PooledTest {
protected:
  fw::Ref<CFURL> FileURL(const std::string& name) const { return CFURL::CreateFromPOSIXPath(mFolder.Path(name), false); }
  std::string Contents(const std::string& name) const {
    std::ifstream file(mFolder.Path(name), std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
  }
  static std::string ReadAll(CFReadStream& stream) {
    std::string all, chunk;
    while (stream.Read(4, chunk) && !chunk.empty()) all += chunk;
    return all;
  }

  testing::ScopedTemporaryFolder mFolder;
};

// A stream whose status is set by the test; the base answers 0 without one.
class FixedStatusStream : public CFStream {
public:
  explicit FixedStatusStream(int64_t status) : CFStream(CFTypeRef{}, true, 0), mStatus(status) {}
  int64_t GetStatus() const override { return mStatus < 0 ? CFStream::GetStatus() : mStatus; }

private:
  int64_t mStatus;
};

TEST_F(CFStreamTest, StatusPredicates) {
  struct Case {
    int64_t status;
    bool open, atEnd, error;
  } const cases[] = {
      {-1, false, false, false}, {0, false, false, false}, {1, false, false, false}, {2, true, false, false},
      {3, true, false, false},   {4, true, false, false},  {5, true, true, false},   {6, false, true, false},
      {7, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    FixedStatusStream stream(c.status);
    EXPECT_EQ(stream.IsOpen(), c.open);
    EXPECT_EQ(stream.IsAtEnd(), c.atEnd);
    EXPECT_EQ(stream.HadError(), c.error);
  }
}

TEST_F(CFStreamTest, FileWriteAndReadRoundTrip) {
  {
    CFWriteStream writer(FileURL("data.bin"), false);
    EXPECT_EQ(writer.Status(), 0);
    ASSERT_TRUE(writer.Open());
    EXPECT_TRUE(writer.IsReady());
    EXPECT_EQ(writer.Write(std::string("bytes\0and more", 14)), 14);
    EXPECT_EQ(writer.Write(""), 0);
  }
  CFReadStream reader(FileURL("data.bin"));
  ASSERT_TRUE(reader.Open());
  EXPECT_TRUE(reader.HasDataAvailable());
  EXPECT_EQ(ReadAll(reader), std::string("bytes\0and more", 14));
  EXPECT_TRUE(reader.IsAtEnd());
  std::string chunk = "x";
  EXPECT_TRUE(reader.Read(0, chunk));
  EXPECT_EQ(chunk, "");
}

TEST_F(CFStreamTest, AppendKeepsEarlierBytesAndPlainWritingReplacesThem) {
  mFolder.WriteFile("log.txt", "first;");
  {
    CFWriteStream appender(FileURL("log.txt"), true);
    EXPECT_TRUE(CFBoolean::Get(appender.GetProperty(CFStream::kPropertyAppendToFile())->Handle())->BooleanValue());
    ASSERT_TRUE(appender.Open());
    appender.Write("second;");
  }
  EXPECT_EQ(Contents("log.txt"), "first;second;");
  {
    CFWriteStream writer(FileURL("log.txt"), false);
    ASSERT_TRUE(writer.Open());
    writer.Write("new");
  }
  EXPECT_EQ(Contents("log.txt"), "new");
}

// The offset is the stream's place in its file while the stream is open.
TEST_F(CFStreamTest, AFileReadStreamsOffsetIsItsPlaceInTheFile) {
  mFolder.WriteFile("letters.txt", "abcdef");
  CFReadStream reader(FileURL("letters.txt"));
  const auto offset = [&] {
    const auto value = std::dynamic_pointer_cast<CFNumber>(reader.GetProperty(CFStream::kPropertyFileCurrentOffset()));
    return value ? value->Int64Value() : -1;
  };
  EXPECT_EQ(offset(), -1);
  ASSERT_TRUE(reader.Open());
  EXPECT_EQ(offset(), 0);
  EXPECT_TRUE(reader.SetProperty(CFStream::kPropertyFileCurrentOffset(), fw::New<CFNumber>(int64_t(2))));
  std::string bytes;
  ASSERT_TRUE(reader.Read(2, bytes));
  EXPECT_EQ(bytes, "cd");
  EXPECT_EQ(offset(), 4);
}

TEST_F(CFStreamTest, MemoryReadsSeeLaterChangesToTheBlock) {
  auto block = fw::New<fw::MemoryBlock>(std::string_view("abcdef"));
  CFReadStream reader(block);
  block->SetStringValue(0, "XY");
  ASSERT_TRUE(reader.Open());
  std::string bytes;
  ASSERT_TRUE(reader.Read(100, bytes));
  EXPECT_EQ(bytes, "XYcdef");
}

TEST_F(CFStreamTest, AHugeLimitReadsWhatThereIsWithoutReservingIt) {
  std::string contents(200'000, '\0');
  for (size_t index = 0; index < contents.size(); ++index) contents[index] = char('a' + index % 26);
  std::ofstream(mFolder.Path("big.bin"), std::ios::binary) << contents;
  CFReadStream reader(FileURL("big.bin"));
  ASSERT_TRUE(reader.Open());
  std::string bytes;
  ASSERT_TRUE(reader.Read(INT64_MAX, bytes));
  EXPECT_EQ(bytes, contents);
  EXPECT_TRUE(reader.Read(INT64_MAX, bytes));
  EXPECT_EQ(bytes, "");
}

TEST_F(CFStreamTest, MemoryWritesLandInTheBlock) {
  auto block = fw::New<fw::MemoryBlock>(4);
  CFWriteStream writer(block);
  ASSERT_TRUE(writer.Open());
  EXPECT_EQ(writer.Write("ab"), 2);
  EXPECT_EQ(block->StringValue(0, 2), "ab");
}

// The native streams keep the blocks' addresses: a resize, which would move
// the bytes and free the old ones under them, is refused while they live.
TEST_F(CFStreamTest, AMemoryStreamKeepsItsBlockInPlace) {
  auto readBlock = fw::New<fw::MemoryBlock>(std::string_view("abcdef"));
  auto writeBlock = fw::New<fw::MemoryBlock>(4);
  {
    CFReadStream reader(readBlock);
    CFWriteStream writer(writeBlock);
    ASSERT_TRUE(reader.Open());
    ASSERT_TRUE(writer.Open());
    EXPECT_THROW(readBlock->SetSize(1 << 20), fw::UnsupportedOperationException);
    EXPECT_THROW(writeBlock->SetSize(1 << 20), fw::UnsupportedOperationException);
    std::string bytes;
    ASSERT_TRUE(reader.Read(100, bytes));
    EXPECT_EQ(bytes, "abcdef");
    EXPECT_EQ(writer.Write("wxyz"), 4);
    EXPECT_EQ(writeBlock->ToString(), "wxyz");
  }
  readBlock->SetSize(1 << 20);
  EXPECT_EQ(readBlock->StringValue(0, 7), std::string("abcdef\0", 7));
  writeBlock->SetSize(2);
  EXPECT_EQ(writeBlock->ToString(), "wx");
}

// Streams on one block made, read and ended on several threads at once,
// while another stream on it is kept open and read: the kept one's lease
// still holds the block in place, and the last to end lets it go.
TEST_F(CFStreamTest, StreamsOnOneBlockOnManyThreadsKeepItInPlace) {
  std::string contents(256, '\0');
  for (size_t index = 0; index < contents.size(); ++index) contents[index] = char('a' + index % 26);
  auto block = fw::New<fw::MemoryBlock>(std::string_view(contents));
  {
    CFReadStream kept(block);
    ASSERT_TRUE(kept.Open());
    std::atomic<int> wrong = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 8; ++thread) {
      threads.emplace_back([&] {
        Cocoa::AutoreleasePool pool;
        for (int stream = 0; stream < 100; ++stream) {
          CFReadStream reader(block);
          if (!reader.Open() || ReadAll(reader) != contents) ++wrong;
        }
      });
    }
    std::string bytes;
    ASSERT_TRUE(kept.Read(100, bytes));
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_THROW(block->SetSize(1 << 20), fw::UnsupportedOperationException);
    EXPECT_EQ(bytes + ReadAll(kept), contents);
  }
  block->SetSize(1 << 20);
  EXPECT_EQ(block->StringValue(0, 256), contents);
}

TEST_F(CFStreamTest, DestroyingAnOpenStreamClosesIt) {
  auto writer = fw::New<CFWriteStream>(FileURL("closed.txt"), false);
  ASSERT_TRUE(writer->Open());
  const void* native = writer->Handle().ref;
  CFWriteStream survivor(CFTypeRef{native}, false);
  writer.reset();
  EXPECT_EQ(survivor.Status(), 6);
}

// A folder opens for reading but reads no bytes, and does not open for
// writing: either ends in the error status.
TEST_F(CFStreamTest, StreamsOnAFolderEndInError) {
  auto folder = fw::New<CFURL>("file://" + mFolder.Path() + "/");
  CFReadStream reader(folder);
  ASSERT_TRUE(reader.Open());
  std::string bytes = "x";
  EXPECT_FALSE(reader.Read(4, bytes));
  EXPECT_EQ(bytes, "");
  EXPECT_EQ(reader.Status(), 7);
  EXPECT_FALSE(reader.IsOpen());
  CFWriteStream writer(folder, false);
  EXPECT_FALSE(writer.Open());
  EXPECT_EQ(writer.Status(), 7);
  EXPECT_EQ(writer.Write("x"), -1);
}

TEST_F(CFStreamTest, EmptyAndNilStreams) {
  CFReadStream reader(CFTypeRef{}, true);
  CFWriteStream writer(CFTypeRef{}, true);
  std::string bytes = "x";
  EXPECT_FALSE(reader.Open());
  EXPECT_FALSE(reader.Read(4, bytes));
  EXPECT_EQ(bytes, "");
  EXPECT_FALSE(reader.HasDataAvailable());
  EXPECT_EQ(reader.Status(), 0);
  EXPECT_FALSE(*reader.GetProperty("any"));
  EXPECT_FALSE(writer.Open());
  EXPECT_EQ(writer.Write("x"), -1);
  EXPECT_FALSE(writer.IsReady());
  EXPECT_FALSE(writer.SetProperty("any", CFBoolean::GetTrue()));
  EXPECT_THROW(writer.SetProperty("any", nullptr), fw::NilObjectException);
  EXPECT_THROW(CFReadStream(fw::Ref<CFURL>()), fw::NilObjectException);
  EXPECT_THROW(CFWriteStream(fw::Ref<fw::MemoryBlock>()), fw::NilObjectException);
}

TEST_F(CFStreamTest, ABoundPairWithABufferIsNotProvided) {
  auto block = fw::New<fw::MemoryBlock>(4);
  auto read = fw::New<CFReadStream>(block);
  fw::Ref<CFWriteStream> write;
  const auto held = read;
  EXPECT_FALSE(CFStreamInternals::NewBoundPair(read, write, 1024));
  EXPECT_EQ(read, held);
  EXPECT_EQ(write, nullptr);
}

} // namespace
} // namespace CoreFoundation
