/*
 * Checks the net service and browser wrappers without a daemon. Publishing, resolving and
 * searching then fail during the call itself, so no run loop has to turn. Successful outcomes are
 * played by sending delegate messages by hand, and some tests put a recording double in place of
 * the native service to see which selectors reach it. Other tests cover address text, TXT records,
 * and delegates whose wrapper is missing or gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/ClassLookup.h"
#include "bridge/Exceptions.h"
#include "bridge/UnhandledException.h"
#include "bridge/WrapperRegistry.h"
#include "bridge/testing/PooledTest.h"
#include "bridge/testing/RecordingDouble.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "foundation/services/NSNetService.h"
#include "foundation/services/NSNetServiceBrowser.h"
#include "foundation/services/ServiceWrappers.h"
#include "framework/Exceptions.h"
#include "framework/MemoryBlock.h"

namespace Cocoa {
namespace {

using Texts = std::vector<std::string>;

// The view is given the length, so zero bytes inside a record do not cut it short.
fw::Ref<fw::MemoryBlock> Record(std::vector<uint8_t> bytes) {
  return fw::New<fw::MemoryBlock>(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The data object copies the bytes and is autoreleased, so the vector may go at once and the
// result lives until the pool is drained.
id NativeData(const std::vector<uint8_t>& bytes) {
  return Send<id>(NSClassFromString("NSData"), "dataWithBytes:length:", static_cast<const void*>(bytes.data()),
                  uint64_t(bytes.size()));
}

id ErrorDictionary(int64_t code) {
  RegisterServiceWrappers();
  auto errors = fw::New<fw::Dictionary>();
  errors->SetValue(std::string("NSNetServicesErrorCode"), code);
  // The wrapper is a temporary that goes at the end of this statement. The extra retain keeps the
  // native dictionary alive beyond it, and the caller must release it.
  return Send<id>(NSDictionary::CreateFromDictionary(errors)->Id(), "retain");
}

class NetServiceTest : public PooledTest {
protected:
  void TearDown() override {
    // The handler is process-wide, and a test may install one that refers to its own local
    // variables, so it must not stay for the next test.
    SetUnhandledExceptionHandler(nullptr);
    PooledTest::TearDown();
  }
  static fw::Ref<NSNetService> PublishingService() {
    return NSNetService::InitForPublishing("Lorewright Test", "local.", "_lorewright._tcp", 5533);
  }
};

TEST_F(NetServiceTest, SocketAddressesAsText) {
  // A BSD-style header: one byte of length, one byte of family, the port with its high byte first
  // (2 × 256 + 36 = 548) and four bytes of flow information.
  const std::vector<uint8_t> ipv6Head = {28, 30, 2, 36, 0, 0, 0, 0};
  // Puts the 16 address bytes after the 8 of the header, then fills up with zeros to the full 28.
  auto ipv6 = [&](std::vector<uint8_t> groups) {
    std::vector<uint8_t> bytes = ipv6Head;
    bytes.insert(bytes.end(), groups.begin(), groups.end());
    bytes.resize(28, 0);
    return bytes;
  };
  // IPv6 groups are written in upper-case hex without leading zeros, and a zero group is left
  // empty instead of a run of them being shortened to one "::". FE80 followed by three zero groups
  // and 211 therefore gives four colons in a row. Families other than 2 and 30 give an empty text.
  const struct {
    std::vector<uint8_t> bytes;
    std::string text;
  } cases[] = {
      {{16, 2, 2, 36, 192, 168, 1, 20, 0, 0, 0, 0, 0, 0, 0, 0}, "192.168.1.20:548"},
      {{16, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "0.0.0.0:0"},
      {ipv6({0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0x02, 0x11, 0x22, 0xFF, 0xFE, 0x33, 0, 0xAB}),
       "[FE80::::211:22FF:FE33:AB]:548"},
      {ipv6({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), "[:::::::1]:548"},
      {{28, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "[:::::::]:0"},
      {{16, 1, 0, 0}, ""},
      {{16, 18, 0, 0}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, NSNetService::SocketAddressText(Record(c.bytes)));
  // Three bytes end in the middle of the port, which must raise and not be read past.
  EXPECT_THROW(NSNetService::SocketAddressText(Record({16, 2, 0})), fw::OutOfBoundsException);
  // Sixteen bytes would do for an IPv4 record, but an IPv6 address reaches to byte 23.
  std::vector<uint8_t> shortIpv6(16, 0);
  shortIpv6[1] = 30;
  EXPECT_THROW(NSNetService::SocketAddressText(Record(shortIpv6)), fw::OutOfBoundsException);
  EXPECT_THROW(NSNetService::SocketAddressText(nullptr), fw::NilObjectException);
}

// The native records as GNUstep hands them: Linux layout, host-order family.
id LinuxAddresses(id, SEL) {
  // Linux has no length byte: the family fills the first two bytes in host order, so 2, 0 is
  // family 2 on a little-endian machine. The port still has its high byte first. Each record is
  // filled up to 128 bytes, well beyond the address it holds.
  std::vector<uint8_t> ipv4 = {2, 0, 2, 36, 127, 0, 0, 1};
  ipv4.resize(128, 0);
  std::vector<uint8_t> ipv6 = {10, 0, 2, 36};
  ipv6.resize(128, 0);
  // The address starts at byte 8, so byte 23 is its last one, and setting it to 1 gives the IPv6
  // loopback address.
  ipv6[23] = 1;
  std::vector<uint8_t> unix = {1, 0};
  unix.resize(128, 0);
  // The vector of ids is a temporary that lives until the end of this statement; the array has
  // taken its elements by then.
  return Send<id>(NSClassFromString("NSArray"), "arrayWithObjects:count:",
                  static_cast<const void*>(std::vector<id>{NativeData(ipv4), NativeData(ipv6), NativeData(unix)}.data()),
                  uint64_t(3));
}

TEST_F(NetServiceTest, LinuxAddressRecordsAreReadInTheirOwnLayout) {
  RecordingDouble serviceClass("LorewrightTestAddressedService",
                               {{"addresses", "@@:", RecordingDouble::Implementation(&LinuxAddresses)}});
  NSNetService service(serviceClass.NewInstance(), true);
  // A record of another family keeps its place as an empty text, so the list lines up with the
  // native one.
  EXPECT_EQ((Texts{"127.0.0.1:548", "[:::::::1]:548", ""}), service.Addresses());
  EXPECT_EQ(Texts{}, NSNetService().Addresses());
}

TEST_F(NetServiceTest, CreationHandsTheArgumentsOverInTheNativeOrder) {
  auto service = PublishingService();
  ASSERT_TRUE(IsValid(service));
  // The factory takes name, domain and type, while the native initialiser takes domain, type and
  // name. Reading each value back under its own getter shows that none was swapped.
  EXPECT_EQ("Lorewright Test", service->Name());
  EXPECT_EQ("local.", service->Domain());
  EXPECT_EQ("_lorewright._tcp", service->Type());
  EXPECT_EQ(5533, service->Port());
  EXPECT_EQ(100, service->State());
  // The factory installs the delegate itself; no SetDelegate call is needed here.
  EXPECT_NE(nullptr, service->GetDelegate());
  EXPECT_EQ(0, NSNetService::InitForResolving("x", "local.", "_lorewright._tcp")->State());
  // The factory's wrapper shares the native service, not its delegate or state.
  auto wrapped = std::dynamic_pointer_cast<NSNetService>(NSObjectFromNSPtr(service->Id(), false, true));
  ASSERT_NE(nullptr, wrapped);
  EXPECT_EQ(0, wrapped->State());
}

TEST_F(NetServiceTest, WithoutADaemonPublishingAndResolvingFailAndTheProcessSurvives) {
  auto service = PublishingService();
  Texts heard;
  service->DidNotPublish = [&](int64_t code, int64_t domain) {
    heard.push_back("not published " + std::to_string(code) + " " + std::to_string(domain));
  };
  service->Publish(false);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ("not published -72000 0", heard.back());
  // The failure reported while the message ran is not overwritten.
  EXPECT_EQ(100, service->State());

  auto resolving = NSNetService::InitForResolving("Elsewhere", "local.", "_lorewright._tcp");
  // The optional tells a callback that never ran from one that reported the code 0.
  std::optional<int64_t> code;
  resolving->DidNotResolve = [&](int64_t errorCode, int64_t) { code = errorCode; };
  resolving->Resolve(1.0);
  EXPECT_EQ(std::optional<int64_t>(-72000), code);
  EXPECT_EQ(1, resolving->State());

  NSNetServiceBrowser browser;
  std::optional<int64_t> searchError;
  browser.SearchError = [&](int64_t errorCode, int64_t) { searchError = errorCode; };
  browser.SearchForServicesOfType("_lorewright._tcp", "local.");
  EXPECT_EQ(std::optional<int64_t>(-72000), searchError);
}

// On the publishing side the state is 100 at first and after a failure, 102 once published and 103
// after a stop. On the resolving side it is 0 at first, 2 once resolved and 1 after a stop or a
// failure. The test moves one service through both sides by sending its delegate the messages a
// daemon's answers would cause.
TEST_F(NetServiceTest, StateCodesFollowRequestsAndDelegateMessages) {
  auto service = PublishingService();
  id delegate = service->GetDelegate();
  Texts heard;
  service->DidStopPublishing = [&] { heard.push_back("stopped publishing"); };
  service->DidStopResolving = [&] { heard.push_back("stopped resolving"); };
  service->DidPublish = [&] { heard.push_back("published"); };
  service->DidResolve = [&] { heard.push_back("resolved"); };
  auto deliver = [&](const char* selector) { Send<void>(delegate, selector, service->Id()); };

  deliver("netServiceDidStop:"); // 100: nothing
  deliver("netServiceDidPublish:");
  EXPECT_EQ(102, service->State());
  deliver("netServiceDidStop:");
  // GNUstep's stop reports "netServiceDidStop:" at once.
  service->Stop();
  EXPECT_EQ(103, service->State());
  deliver("netServiceDidResolveAddress:");
  EXPECT_EQ(2, service->State());
  deliver("netServiceDidStop:"); // 2: nothing
  // The stop message was ignored in state 2 just above, yet here it must be heard. That works
  // because the state is already 1 when the native stop reports back during this call.
  service->Stop();
  EXPECT_EQ(1, service->State());
  EXPECT_EQ((Texts{"published", "stopped publishing", "stopped publishing", "resolved", "stopped resolving"}), heard);

  // Without a handler the state still changes; missing keys read as 0.
  id errors = ErrorDictionary(7);
  Send<void>(delegate, "netService:didNotPublish:", service->Id(), errors);
  EXPECT_EQ(100, service->State());
  std::vector<int64_t> values;
  service->DidNotResolve = [&](int64_t code, int64_t domain) { values = {code, domain}; };
  Send<void>(delegate, "netService:didNotResolve:", service->Id(),
             Send<id>(NSClassFromString("NSDictionary"), "dictionary"));
  EXPECT_EQ((std::vector<int64_t>{0, 0}), values);
  Send<void>(delegate, "netService:didNotResolve:", service->Id(), errors);
  // The dictionary holds only the error code, so the domain reads as 0; the empty dictionary
  // before it gave 0 for both.
  EXPECT_EQ((std::vector<int64_t>{7, 0}), values);
  Send<void>(errors, "release");
}

TEST_F(NetServiceTest, MonitoringOnlyWhenResolvedAndOnlyFromOwnCalls) {
  // The double records what it is sent but never calls a delegate back, so the service never
  // becomes published or resolved. The monitoring calls must then stop at the wrapper, and only
  // the three requests reach the native side.
  RecordingDouble serviceClass("LorewrightTestMonitoredService",
                               {{"startMonitoring", "v@:"}, {"stopMonitoring", "v@:"}, {"stop", "v@:"},
                                {"publishWithOptions:", "v@:Q"}, {"resolveWithTimeout:", "v@:d"}});
  NSNetService service(serviceClass.NewInstance(), true);
  service.StartMonitoring();
  service.Publish(true);
  service.StopMonitoring();
  service.Resolve(-1);
  service.StartMonitoring();
  service.Stop();
  EXPECT_EQ((Texts{"publishWithOptions:", "resolveWithTimeout:", "stop"}), serviceClass.Sent());
}

// A delegate slot for the doubles (one service at a time).
id gDelegate = nullptr;
// The delegate is stored without a retain, as Cocoa objects usually hold theirs, so the slot adds
// nothing to any count.
void SetDelegateSlot(id, SEL, id delegate) { gDelegate = delegate; }
id DelegateSlot(id, SEL) { return gDelegate; }

TEST_F(NetServiceTest, AServiceThatStoppedMonitoringOutlivesItsWrapper) {
  RecordingDouble serviceClass("LorewrightTestUnmonitoredService",
                               {{"setDelegate:", "v@:@", RecordingDouble::Implementation(&SetDelegateSlot)},
                                {"delegate", "@@:", RecordingDouble::Implementation(&DelegateSlot)},
                                {"stopMonitoring", "v@:"}});
  id native = serviceClass.NewInstance();
  Send<id>(native, "retain"); // this test's own count
  {
    // The wrapper takes over the count that came with the new instance, so with the test's own
    // there are two. Stopping the monitor adds one and the wrapper's end takes one away, which
    // leaves the two expected below.
    NSNetService service(native, true);
    service.SetDelegate();
    // Puts the service in the resolved state, without which the stop calls would not be passed on.
    Send<void>(service.GetDelegate(), "netServiceDidResolveAddress:", native);
    service.StopMonitoring();
    // The second stop is sent on as well but must not keep a second reference, or the count below
    // would be 3.
    service.StopMonitoring();
  }
  EXPECT_EQ((Texts{"stopMonitoring", "stopMonitoring"}), serviceClass.Sent());
  // The test's count and one kept for good: the service is never deallocated.
  EXPECT_EQ(2u, Send<uint64_t>(native, "retainCount"));
  Send<void>(native, "release");
}

TEST_F(NetServiceTest, TxtRecordsConvertBothWaysAndRefuseGarbageQuietly) {
  RegisterServiceWrappers();
  auto values = fw::New<fw::Dictionary>();
  // TXT values are raw bytes, so the text goes in as a memory block and comes back as one.
  values->SetValue(std::string("path"), fw::Variant(fw::New<fw::MemoryBlock>(std::string_view("/files"))));
  auto data = NSNetService::DataFromTXTRecordDictionary(NSDictionary::CreateFromDictionary(values));
  ASSERT_TRUE(IsValid(data));
  auto back = NSNetService::DictionaryFromTXTRecordData(data);
  ASSERT_TRUE(IsValid(back));
  auto path = back->VariantValue().ObjectValue<fw::Dictionary>()->Value(std::string("path")).ObjectValue<fw::MemoryBlock>();
  ASSERT_NE(nullptr, path);
  EXPECT_EQ("/files", path->ToString());

  EXPECT_EQ(nullptr, NSNetService::DictionaryFromTXTRecordData(nullptr));
  EXPECT_EQ(nullptr, NSNetService::DataFromTXTRecordDictionary(nullptr));
  // A TXT record is a run of entries, each led by its length in one byte. The second sample
  // announces 200 bytes and has only two; the first has no entry at all. Both must give null
  // without raising.
  for (const std::vector<uint8_t>& garbage : {std::vector<uint8_t>{}, std::vector<uint8_t>{200, 1, 2}})
    EXPECT_EQ(nullptr, NSNetService::DictionaryFromTXTRecordData(WrapBorrowed<NSData>(NativeData(garbage))));

  auto service = PublishingService();
  // A service with no TXT record yet answers with an empty dictionary, not null.
  EXPECT_EQ(0, service->ServiceTXTDictionary()->Count());
}

TEST_F(NetServiceTest, RefusedTxtDataIsKeptAndAnsweredFirst) {
  // The double does not store the data, so what TXTData gives back below can only be what the
  // wrapper kept.
  RecordingDouble serviceClass("LorewrightTestRefusingService", {{"setTXTRecordData:", "C@:@"}, {"TXTRecordData", "@@:"}});
  NSNetService service(serviceClass.NewInstance(), true);
  auto refused = WrapBorrowed<NSData>(NativeData({1, 'a'}));
  service.SetTXTData(refused);
  EXPECT_EQ(refused, service.TXTData());
  // Null must also clear the kept data, or the refused record would go on being answered.
  service.SetTXTData(nullptr);
  EXPECT_EQ(nullptr, service.TXTData());
}

TEST_F(NetServiceTest, CallbacksWithoutALiveWrapperAreIgnoredOrReported) {
  std::vector<std::string> reported;
  // An exception raised inside a delegate callback is passed to this handler instead of to the
  // sender of the message. Rethrowing the pointer is the way to reach its text.
  SetUnhandledExceptionHandler([&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const quenblatException& q) {
      reported.push_back(q.Message());
    }
  });
  auto service = PublishingService();
  // An instance of the delegate class that no wrapper installed.
  id stray = NSObject::Initialize(NSObject::Allocate(ClassNameTreeForObjectPointer(service->GetDelegate()).front()));
  Send<void>(stray, "netServiceDidPublish:", service->Id());
  Send<void>(stray, "netService:didUpdateTXTRecordData:", service->Id(), static_cast<id>(nullptr));
  EXPECT_TRUE(reported.empty());
  // Unlike the two messages before it, a stop that finds no wrapper raises, and the error reaches
  // the handler while this call returns normally.
  Send<void>(stray, "netServiceDidStop:", service->Id());
  EXPECT_EQ(Texts{"Target object not found."}, reported);
  Send<void>(stray, "release");

  // A wrapper that dies takes its delegate off the native service.
  id native = Send<id>(service->Id(), "retain");
  // The retain just above keeps the native service alive beyond its wrapper, so it can still be
  // asked for its delegate.
  service.reset();
  EXPECT_EQ(nullptr, Send<id>(native, "delegate"));
  Send<void>(native, "release");
}

TEST_F(NetServiceTest, BrowserEventsCarryFreshServiceWrappers) {
  NSNetServiceBrowser browser;
  auto found = NSNetService::InitForResolving("Found", "local.", "_lorewright._tcp");
  Texts heard;
  fw::Ref<NSNetService> added, removed;
  browser.ServiceAdded = [&](const std::string& nameAndHost, const fw::Ref<fw::Dictionary>& txt, bool more,
                             const fw::Ref<NSNetService>& service) {
    // An added service is reported as its name, " @ " and its host, which is empty here because
    // nothing was resolved. Its TXT dictionary is empty but not null, so it can be counted. A
    // removal gives the bare name.
    heard.push_back(nameAndHost + "|" + std::to_string(txt->Count()) + "|" + (more ? "more" : "last"));
    added = service;
  };
  browser.ServiceRemoved = [&](const std::string& name, bool more, const fw::Ref<NSNetService>& service) {
    heard.push_back(name + "|" + (more ? "more" : "last"));
    removed = service;
  };
  browser.DomainAdded = [&](const std::string& domain, bool) { heard.push_back("domain " + domain); };
  browser.SearchStopped = [&] { heard.push_back("stopped"); };

  id delegate = Send<id>(browser.Id(), "delegate");
  ASSERT_NE(nullptr, delegate);
  Send<void>(delegate, "netServiceBrowser:didFindService:moreComing:", browser.Id(), found->Id(), true);
  Send<void>(delegate, "netServiceBrowser:didRemoveService:moreComing:", browser.Id(), found->Id(), false);
  Send<void>(delegate, "netServiceBrowser:didFindDomain:moreComing:", browser.Id(), "example.", false);
  Send<void>(delegate, "netServiceBrowserDidStopSearch:", browser.Id());
  EXPECT_EQ((Texts{"Found @ |0|more", "Found|last", "domain example.", "stopped"}), heard);
  ASSERT_NE(nullptr, added);
  // Each event makes its own wrapper around the same native service, and each starts at state 0,
  // whatever another wrapper of that service has reached.
  EXPECT_NE(added.get(), removed.get());
  EXPECT_EQ(0, added->Compare(removed.get()));
  EXPECT_EQ(0, added->State());
}

} // namespace
} // namespace Cocoa
