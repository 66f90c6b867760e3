#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "bridge/testing/PooledTest.h"
#include "corefoundation/CFSocket.h"
#include "corefoundation/CFStream.h"
#include "corefoundation/tests/ScopedTemporaryFolder.h"
#include "framework/Exceptions.h"

namespace CoreFoundation {
namespace {

std::vector<uint8_t> Bytes(const fw::Ref<CFData>& data) {
  std::string bytes = data->Data()->ToString();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A descriptor closed when the test ends.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Waits a bounded time for the listener's one connection; -1 when none came.
int AcceptOne(int listener) {
  pollfd ready{listener, POLLIN, 0};
  return ::poll(&ready, 1, 5000) == 1 ? ::accept(listener, nullptr, nullptr) : -1;
}

std::string ReceiveSome(int fd) {
  pollfd ready{fd, POLLIN, 0};
  if (::poll(&ready, 1, 5000) != 1) return "";
  char buffer[64];
  ssize_t count = ::read(fd, buffer, sizeof buffer);
  return count > 0 ? std::string(buffer, static_cast<size_t>(count)) : "";
}

// Reads from a stream until bytes come, a bounded number of times.
std::string ReadSome(CFReadStream& stream) {
  std::string bytes;
  for (int attempt = 0; attempt < 500 && bytes.empty(); ++attempt) {
    if (!stream.Read(64, bytes)) return "";
    if (bytes.empty()) ::usleep(10000);
  }
  return bytes;
}

// A listener on a loopback port of the system's choosing; port 0 when none.
struct LoopbackListener {
  Descriptor socket{::socket(AF_INET, SOCK_STREAM, 0)};
  sockaddr_in address{};
  uint16_t port = 0;
  explicit LoopbackListener(int backlog = 2) {
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(socket.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(socket.fd, backlog) == 0 &&
        ::getsockname(socket.fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port = ntohs(address.sin_port);
  }
};

// A listener on a local (Unix domain) socket at `path`.
struct LocalListener {
  explicit LocalListener(std::string at) : path(std::move(at)) {
    sockaddr_un local{};
    local.sun_family = AF_UNIX;
    path.copy(local.sun_path, sizeof local.sun_path - 1);
    listening = ::bind(socket.fd, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 && ::listen(socket.fd, 2) == 0;
  }
  std::string path;
  Descriptor socket{::socket(AF_UNIX, SOCK_STREAM, 0)};
  bool listening = false;
};

class CFSocketTest : public Cocoa::PooledTest {
protected:
  // Both halves open, "ping" goes out to the peer and "pong" comes back.
  static void Exchange(fw::Ref<CFReadStream>& reader, fw::Ref<CFWriteStream>& writer, int listener) {
    ASSERT_TRUE(IsValid(reader));
    ASSERT_TRUE(IsValid(writer));
    ASSERT_TRUE(reader->Open());
    ASSERT_TRUE(writer->Open());
    Descriptor peer{AcceptOne(listener)};
    ASSERT_GE(peer.fd, 0);
    ExchangeWith(*reader, *writer, peer.fd);
  }
  static void ExchangeWith(CFReadStream& reader, CFWriteStream& writer, int peer) {
    int64_t written = 0;
    for (int attempt = 0; attempt < 500 && written == 0; ++attempt) {
      written = writer.Write("ping");
      if (written == 0) ::usleep(10000);
    }
    EXPECT_EQ(written, 4);
    EXPECT_EQ(ReceiveSome(peer), "ping");
    ASSERT_EQ(::write(peer, "pong", 4), 4);
    EXPECT_EQ(ReadSome(reader), "pong");
  }

  testing::ScopedTemporaryFolder mFolder;
};

TEST_F(CFSocketTest, UnixDomainAddressBytes) {
  struct Case {
    std::string path;
    std::vector<uint8_t> bytes;
  } const cases[] = {
      {"socket", {9, 1, 's', 'o', 'c', 'k', 'e', 't', 0}},
      {"", {3, 1, 0}},
      {"\xC3\xA9", {5, 1, 0xC3, 0xA9, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Bytes(CFSocket::UnixDomainAddress(c.path)), c.bytes) << c.path;
  EXPECT_EQ(Bytes(CFSocket::UnixDomainAddress(std::string(252, 'a')))[0], 255);
  EXPECT_THROW(CFSocket::UnixDomainAddress(std::string(253, 'a')), fw::InvalidArgumentException);
}

TEST_F(CFSocketTest, Signatures) {
  CFSocketSignature fromPath("/tmp/peer");
  EXPECT_EQ(fromPath.protocolFamily(), 1);
  EXPECT_EQ(fromPath.socketType(), 0);
  EXPECT_EQ(fromPath.protocol(), 0);
  EXPECT_EQ(Bytes(fromPath.address()), Bytes(CFSocket::UnixDomainAddress("/tmp/peer")));

  auto address = CFSocket::UnixDomainAddress("x");
  CFSocketSignature numbers(-2, 0x1'0000'0005, 0xFFFF'FFFF, address);
  EXPECT_EQ(numbers.protocolFamily(), -2);
  EXPECT_EQ(numbers.socketType(), 5);
  EXPECT_EQ(numbers.protocol(), -1);
  EXPECT_EQ(numbers.address(), address);

  CFSocketSignature copy(numbers.Reference());
  EXPECT_EQ(copy.protocolFamily(), -2);
  EXPECT_EQ(copy.address()->Handle(), address->Handle());

  CFSocketSignature none;
  EXPECT_THROW(none.Reference(), fw::NilObjectException);
  EXPECT_THROW(none.protocolFamily(), fw::NilObjectException);
  EXPECT_THROW(CFSocketSignature(1, 1, 0, nullptr).address(), fw::NilObjectException);
  EXPECT_THROW(CFSocketSignature(CFSocketSignature(1, 1, 0, nullptr).Reference()), fw::NilObjectException);
}

TEST_F(CFSocketTest, DescriptorPairExchangesBytesAndLeavesTheDescriptorOpen) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  Descriptor ours{fds[0]}, peer{fds[1]};
  {
    fw::Ref<CFReadStream> reader;
    fw::Ref<CFWriteStream> writer;
    CFStream::NewBoundPairFromNativeSocket({ours.fd}, reader, writer);
    ASSERT_TRUE(reader->Open());
    ASSERT_TRUE(writer->Open());
    EXPECT_FALSE(reader->HasDataAvailable());
    ExchangeWith(*reader, *writer, peer.fd);
    EXPECT_FALSE(reader->HasDataAvailable());
  }
  EXPECT_NE(::fcntl(ours.fd, F_GETFD), -1);
}

TEST_F(CFSocketTest, SignaturePairReachesALocalListener) {
  LocalListener listener(mFolder.Path("listener"));
  ASSERT_TRUE(listener.listening);
  fw::Ref<CFReadStream> reader;
  fw::Ref<CFWriteStream> writer;
  CFStream::NewBoundPairFromSocket(fw::New<CFSocketSignature>(listener.path), reader, writer);
  Exchange(reader, writer, listener.socket.fd);
  EXPECT_THROW(CFStream::NewBoundPairFromSocket(nullptr, reader, writer), fw::NilObjectException);
}

// A path holding a NUL names no file: the socket named by the part before
// it is not reached, while the path itself (zero bytes after it, as the
// address is laid out) reaches it.
TEST_F(CFSocketTest, ALocalPathHoldingANulReachesNoSocket) {
  LocalListener listener(mFolder.Path("listener"));
  ASSERT_TRUE(listener.listening);
  const struct {
    std::string path;
    bool reached;
  } cases[] = {{listener.path, true},
               {listener.path + std::string("\0\0", 2), true},
               {listener.path + std::string("\0x", 2), false},
               {listener.path + std::string("\0/other", 7), false}};
  for (const auto& c : cases) {
    fw::Ref<CFReadStream> reader;
    fw::Ref<CFWriteStream> writer;
    CFStream::NewBoundPairFromSocket(fw::New<CFSocketSignature>(c.path), reader, writer);
    if (c.reached) {
      Exchange(reader, writer, listener.socket.fd);
    } else {
      EXPECT_FALSE(*reader);
      EXPECT_FALSE(*writer);
    }
  }
}

TEST_F(CFSocketTest, LocalPathTooLongForLinuxGivesNoStreams) {
  fw::Ref<CFReadStream> reader;
  fw::Ref<CFWriteStream> writer;
  CFStream::NewBoundPairFromSocket(fw::New<CFSocketSignature>(mFolder.Path(std::string(120, 'p'))), reader, writer);
  EXPECT_FALSE(*reader);
  EXPECT_FALSE(*writer);
}

TEST_F(CFSocketTest, HostPairsReachALoopbackListener) {
  LoopbackListener listener;
  ASSERT_NE(listener.port, 0);
  const uint16_t port = listener.port;

  fw::Ref<CFReadStream> reader;
  fw::Ref<CFWriteStream> writer;
  CFStream::NewBoundPairFromHostAddress("127.0.0.1", port, reader, writer);
  Exchange(reader, writer, listener.socket.fd);

  // The same peer named by an IPv4 signature (BSD layout: length, family, port, address).
  auto block = fw::New<fw::MemoryBlock>(16);
  block->SetByte(0, 16);
  block->SetByte(1, 2);
  block->SetByte(2, static_cast<uint8_t>(port >> 8));
  block->SetByte(3, static_cast<uint8_t>(port & 0xFF));
  block->SetByte(4, 127);
  block->SetByte(7, 1);
  CFStream::NewBoundPairFromSocket(fw::New<CFSocketSignature>(2, SOCK_STREAM, 0, fw::New<CFData>(block)), reader, writer);
  Exchange(reader, writer, listener.socket.fd);

  // Streams that are gone leave nothing in the run loop for its next turn to message.
  reader.reset();
  writer.reset();
  id loop = Cocoa::Send<id>(Cocoa::CachedClass<"NSRunLoop">(), "currentRunLoop");
  Cocoa::Send<bool>(loop, "runMode:beforeDate:", "NSDefaultRunLoopMode",
                    Cocoa::Send<id>(Cocoa::CachedClass<"NSDate">(), "date"));
}

// A listener whose backlog is full answers no new connection: the system
// drops the connection's first packets, and the client tries again for
// minutes. Opening answers while the connection is still being made, and the
// stream's later calls make it once the listener takes connections again.
TEST_F(CFSocketTest, OpeningAHostPairThatIsNotAnsweredYetAnswersAndConnectsLater) {
  LoopbackListener listener(0);
  ASSERT_NE(listener.port, 0);
  Descriptor waiting{::socket(AF_INET, SOCK_STREAM, 0)};
  ASSERT_EQ(::connect(waiting.fd, reinterpret_cast<const sockaddr*>(&listener.address), sizeof listener.address), 0);

  fw::Ref<CFReadStream> reader;
  fw::Ref<CFWriteStream> writer;
  CFStream::NewBoundPairFromHostAddress("127.0.0.1", listener.port, reader, writer);
  ASSERT_TRUE(writer->Open());
  EXPECT_EQ(writer->Status(), 1);
  EXPECT_FALSE(writer->IsOpen());

  Descriptor first{AcceptOne(listener.socket.fd)};
  ASSERT_GE(first.fd, 0);
  for (int attempt = 0; attempt < 1000 && writer->Status() == 1; ++attempt) ::usleep(10000);
  ASSERT_EQ(writer->Status(), 2);
  ASSERT_TRUE(reader->Open());
  Descriptor peer{AcceptOne(listener.socket.fd)};
  ASSERT_GE(peer.fd, 0);
  ExchangeWith(*reader, *writer, peer.fd);
}

// Whether everything written to a TCP socket has reached its peer's socket
// (nothing left unsent or unacknowledged), waiting a bounded time.
bool AllDelivered(int fd) {
  int queued = -1;
  for (int attempt = 0; attempt < 500; ++attempt) {
    if (::ioctl(fd, SIOCOUTQ, &queued) != 0 || queued == 0) break;
    ::usleep(10000);
  }
  return queued == 0;
}

// A peer that sends whole chunks of the reader's and keeps the connection
// open: GNUstep's socket stream then says more is at hand when nothing is,
// and the read that finds nothing must keep what came before it. What a
// local peer has written lies in the reader's socket at once; a TCP peer's
// bytes arrive as the reader's window lets them, so the read starts once
// they all have.
TEST_F(CFSocketTest, AReadKeepsWholeChunksFromAPeerThatStaysConnected) {
  LocalListener local(mFolder.Path("chunks"));
  ASSERT_TRUE(local.listening);
  LoopbackListener tcp;
  ASSERT_NE(tcp.port, 0);
  const struct {
    bool overTCP;
    size_t size;
    int64_t limit;
  } cases[] = {{false, 64 * 1024, 100'000}, {false, 128 * 1024, INT64_MAX}, {true, 64 * 1024, 100'000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.overTCP ? "TCP " : "local ") + std::to_string(c.size));
    fw::Ref<CFReadStream> reader;
    fw::Ref<CFWriteStream> writer;
    if (c.overTCP)
      CFStream::NewBoundPairFromHostAddress("127.0.0.1", tcp.port, reader, writer);
    else
      CFStream::NewBoundPairFromSocket(fw::New<CFSocketSignature>(local.path), reader, writer);
    ASSERT_TRUE(IsValid(reader));
    ASSERT_TRUE(reader->Open());
    Descriptor peer{AcceptOne(c.overTCP ? tcp.socket.fd : local.socket.fd)};
    ASSERT_GE(peer.fd, 0);
    std::string sent(c.size, '\0');
    for (size_t index = 0; index < sent.size(); ++index) sent[index] = char('a' + index % 26);
    ASSERT_EQ(::write(peer.fd, sent.data(), sent.size()), ssize_t(sent.size()));
    if (c.overTCP) {
      ASSERT_TRUE(AllDelivered(peer.fd));
    }
    std::string bytes;
    EXPECT_TRUE(reader->Read(c.limit, bytes));
    EXPECT_EQ(bytes.size(), sent.size());
    EXPECT_TRUE(bytes == sent);
    EXPECT_TRUE(reader->IsOpen());
  }
}

} // namespace
} // namespace CoreFoundation
