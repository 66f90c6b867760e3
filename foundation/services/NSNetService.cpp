/*
 * Publishes and resolves network services through a native NSNetService and turns its delegate
 * messages into events. Adopt gives a wrapper its starting state and delegate; Publish, Resolve
 * and Stop set mState before messaging the service, and some Handle methods move it on. States
 * below 100 belong to resolving (0 new, 1 started or stopped, 2 resolved), the rest to publishing
 * (100 new or failed, 101 started, 102 published, 103 stopped). Monitoring needs state 2, and
 * HandleDidStop chooses its event by the state. Conversions for TXT records and socket addresses
 * live here too.
 */
#include "foundation/services/NSNetService.h"

#include <unordered_set>

#include "bridge/NativeException.h"
#include "bridge/NativeNumbers.h"
#include "foundation/NSArray.h"
#include "foundation/NSData.h"
#include "foundation/NSDictionary.h"
#include "foundation/services/NetServiceSupport.h"
#include "foundation/services/ServiceWrappers.h"
#include "framework/Exceptions.h"
#include "framework/Text.h"

namespace Cocoa {

namespace {

// The platform's publish option that forbids renaming a service whose name is taken.
constexpr uint64_t kNoAutoRename = 1;

// GNUstep hands Linux records: a host-order 16-bit family at offset 0 (2 or
// 10). They become the length-and-family layout the formatter reads.
void NormaliseSocketAddress(fw::MemoryBlock& record) {
  if (record.Size() < 2) return;
  // Read before the bytes are overwritten. The IPv4 start 02 00 becomes 10 02 in hexadecimal, a
  // length of 16 and family 2; the IPv6 start 0A 00 becomes 1C 1E, length 28 and family 30.
  // Records of another family stay as they are.
  const uint16_t linuxFamily = record.Value<uint16_t>(0);
  if (linuxFamily == 2) {
    record.SetByte(0, 16);
    record.SetByte(1, 2);
  } else if (linuxFamily == 10) {
    record.SetByte(0, 28);
    record.SetByte(1, 30);
  }
}

// GNUstep frees a service's record browser in stopMonitoring and again when
// the service is deallocated: a service once stopped that way is kept for
// the rest of the process (reachable from here).
void KeepForGood(id service) {
  static auto* kept = new std::unordered_set<id>;
  // The set makes the extra retain happen once per service, however often its monitoring is
  // stopped.
  if (kept->insert(service).second) Send<id>(service, "retain");
}

uint16_t BigEndian16(const fw::MemoryBlock& record, int64_t offset) {
  // Port and address fields are in network byte order: the bytes 1F 90 give 0x1F90, which is 8080.
  return uint16_t(record.Byte(offset) << 8 | record.Byte(offset + 1));
}

} // namespace

NSNetService::~NSNetService() {
  // The native service can outlive this wrapper, for one after KeepForGood, so it must stop
  // referring to the delegate before the delegate is destroyed.
  if (mDelegate) DetachDelegate(Id(), mDelegate->Get());
}

Class NSNetService::DelegateClassID() {
  // Static because a class name can be registered once per process; all wrappers share the one
  // delegate class.
  static ClassOnce cls;
  return cls.Get([] {
    constexpr auto Report = MissingTarget::Report;
    return MakeDelegateClass(
        "quenblatNSNetServiceDelegate", "NSObject",
        {EntryPoint<&NSNetService::HandleDidNotPublish, Report>::Method("netService:didNotPublish:"),
         EntryPoint<&NSNetService::HandleDidNotResolve, Report>::Method("netService:didNotResolve:"),
         EntryPoint<&NSNetService::HandleDidUpdateTXTRecord>::Method("netService:didUpdateTXTRecordData:"),
         EntryPoint<&NSNetService::HandleDidPublish>::Method("netServiceDidPublish:"),
         EntryPoint<&NSNetService::HandleDidResolve, Report>::Method("netServiceDidResolveAddress:"),
         EntryPoint<&NSNetService::HandleDidStop, Report>::Method("netServiceDidStop:"),
         EntryPoint<&NSNetService::HandleWillPublish, Report>::Method("netServiceWillPublish:"),
         EntryPoint<&NSNetService::HandleWillResolve, Report>::Method("netServiceWillResolve:")});
  });
}

fw::Ref<NSNetService> NSNetService::Adopt(id service, int64_t state) {
  if (!service) return nullptr;
  // The service comes from an init method, so the wrapper takes over that reference instead of
  // adding one.
  auto wrapper = fw::New<NSNetService>(service, true);
  wrapper->mState = state;
  wrapper->SetDelegate();
  return wrapper;
}

fw::Ref<NSNetService> NSNetService::InitForPublishing(const std::string& name, const std::string& domain,
                                                      const std::string& type, int64_t port) {
  RegisterServiceWrappers();
  // Called for its range check alone, as the result is dropped. It stands before Allocate, so a
  // refused port leaves no allocated object behind.
  NativeInteger<int32_t>(port, "NSNetService::InitForPublishing");
  // The native order is domain, type, name, unlike this method's parameters. All are plain
  // strings, so a swap would compile.
  return Adopt(Cocoa::Send<id>(Allocate("NSNetService"), "initWithDomain:type:name:port:", domain, type, name, port),
               100);
}

fw::Ref<NSNetService> NSNetService::InitForResolving(const std::string& name, const std::string& domain,
                                                     const std::string& type) {
  RegisterServiceWrappers();
  return Adopt(Cocoa::Send<id>(Allocate("NSNetService"), "initWithDomain:type:name:", domain, type, name), 0);
}

fw::Ref<NSData> NSNetService::DataFromTXTRecordDictionary(const fw::Ref<NSDictionary>& dictionary) {
  if (!IsValid(dictionary)) return nullptr;
  try {
    return WrapBorrowed<NSData>(
        Cocoa::Send<id>(NSClassFromString("NSNetService"), "dataFromTXTRecordDictionary:", dictionary->Id()));
  } catch (const NativeException&) {
    // GNUstep raises for values a TXT record cannot hold.
    return nullptr;
  }
}

fw::Ref<NSDictionary> NSNetService::DictionaryFromTXTRecordData(const fw::Ref<NSData>& data) {
  if (!IsValid(data)) return nullptr;
  try {
    return WrapBorrowed<NSDictionary>(
        Cocoa::Send<id>(NSClassFromString("NSNetService"), "dictionaryFromTXTRecordData:", data->Id()));
  } catch (const NativeException&) {
    // GNUstep raises for empty or malformed records.
    return nullptr;
  }
}

// Expects the length-and-family layout: family at byte 1, port at bytes 2 and 3, then the address
// from byte 4 (IPv4) or byte 8 (IPv6). A Linux record has to pass through NormaliseSocketAddress
// first. Other families give an empty text.
std::string NSNetService::SocketAddressText(const fw::Ref<fw::MemoryBlock>& record) {
  if (!record) throw fw::NilObjectException("The socket address is Nil.");
  const std::string port = std::to_string(BigEndian16(*record, 2));
  switch (record->Byte(1)) {
  case 2:
    return std::to_string(record->Byte(4)) + "." + std::to_string(record->Byte(5)) + "." +
           std::to_string(record->Byte(6)) + "." + std::to_string(record->Byte(7)) + ":" + port;
  case 30: {
    std::string text = "[";
    for (int group = 0; group < 8; group++) {
      if (group > 0) text += ":";
      if (const uint16_t value = BigEndian16(*record, 8 + 2 * group)) text += fw::Hex(value);
    }
    return text + "]:" + port;
  }
  default:
    return {};
  }
}

std::vector<std::string> NSNetService::Addresses() const {
  std::vector<std::string> texts;
  for (const auto& data : WrapElements<NSData>(Send<id>("addresses"))) {
    auto record = data->Data();
    NormaliseSocketAddress(*record);
    // A record that cannot be formatted still adds an empty text, so the list keeps one entry per
    // native address.
    texts.push_back(SocketAddressText(record));
  }
  return texts;
}

std::string NSNetService::Domain() const { return Send<std::string>("domain"); }

std::string NSNetService::HostName() const { return Send<std::string>("hostName"); }

std::string NSNetService::Name() const { return Send<std::string>("name"); }

int64_t NSNetService::Port() const { return Send<int64_t>("port"); }

std::string NSNetService::Type() const { return Send<std::string>("type"); }

id NSNetService::GetDelegate() const { return Send<id>("delegate"); }

void NSNetService::SetDelegate() {
  // The new delegate is installed before the old one is replaced, so the service does not point at
  // a destroyed object in between. Cocoa delegates are not retained by their owner, which is why
  // mDelegate has to hold it.
  auto fresh = std::make_unique<DelegateObject<NSNetService>>(DelegateClassID(), this);
  if (!fresh->Get()) return;
  Send<void>("setDelegate:", fresh->Get());
  mDelegate = std::move(fresh);
}

void NSNetService::Publish(bool allowRenaming) {
  // Set first: a failure may be reported while the message runs.
  mState = 101;
  Send<void>("publishWithOptions:", allowRenaming ? uint64_t(0) : kNoAutoRename);
}

void NSNetService::Resolve(double timeout) {
  // Set before the message, since a report may arrive while it runs and HandleDidResolve must be
  // able to move the state on to 2.
  mState = 1;
  Send<void>("resolveWithTimeout:", timeout);
}

void NSNetService::Stop() {
  // Keeps the side the service is on, so HandleDidStop can name the right event: 102 becomes 103,
  // while 2 becomes 1. A resolved service must be resolved again before it can be monitored.
  mState = mState >= 100 ? 103 : 1;
  Send<void>("stop");
}

void NSNetService::StartMonitoring() {
  // Does nothing until HandleDidResolve has set state 2.
  if (mState == 2) Send<void>("startMonitoring");
}

void NSNetService::StopMonitoring() {
  if (mState != 2 || !Id()) return;
  Send<void>("stopMonitoring");
  KeepForGood(Id());
}

void NSNetService::ScheduleInRunLoop() { ScheduleInMainRunLoop(Id()); }

void NSNetService::RemoveFromRunLoop() { RemoveFromMainRunLoop(Id()); }

fw::Ref<NSData> NSNetService::TXTData() const {
  // Data held by the wrapper takes precedence over the service's own record.
  if (IsValid(mUpdatedData)) return mUpdatedData;
  return WrapBorrowed<NSData>(Send<id>("TXTRecordData"));
}

void NSNetService::SetTXTData(const fw::Ref<NSData>& data) {
  // When the service answers that it did not take the data, the wrapper keeps it for TXTData to
  // return.
  if (!Send<bool>("setTXTRecordData:", IdOf(data))) mUpdatedData = data;
}

fw::Ref<fw::Dictionary> NSNetService::ServiceTXTDictionary() const {
  auto dictionary = DictionaryFromTXTRecordData(TXTData());
  return VariantDictionary(dictionary);
}

void NSNetService::SetServiceTXTDictionary(const fw::Ref<fw::Dictionary>& dictionary) {
  // A dictionary that cannot be encoded as a TXT record arrives as Nil data, and nil is then sent
  // to the service.
  SetTXTData(DataFromTXTRecordDictionary(NSDictionary::CreateFromDictionary(dictionary)));
}

void NSNetService::HandleDidNotPublish(id, fw::Ref<NSDictionary> errors) {
  // Set before the event, so a handler that calls Publish again keeps its new state 101.
  mState = 100;
  if (!DidNotPublish) return;
  auto values = VariantDictionary(errors);
  DidNotPublish(ErrorValue(*values, "NSNetServicesErrorCode"), ErrorValue(*values, "NSNetServicesErrorDomain"));
}

void NSNetService::HandleDidNotResolve(id, fw::Ref<NSDictionary> errors) {
  // The state is left alone: after Resolve it is still 1, so a stop report that follows raises
  // DidStopResolving.
  if (!DidNotResolve) return;
  auto values = VariantDictionary(errors);
  DidNotResolve(ErrorValue(*values, "NSNetServicesErrorCode"), ErrorValue(*values, "NSNetServicesErrorDomain"));
}

void NSNetService::HandleDidUpdateTXTRecord(id, fw::Ref<NSData> data) {
  // Stored before the event is raised, so the data has been taken in by the time a handler asks
  // for it.
  SetTXTData(data);
  if (DidUpdateTXTRecord) DidUpdateTXTRecord();
}

void NSNetService::HandleDidPublish(id) {
  mState = 102;
  if (DidPublish) DidPublish();
}

void NSNetService::HandleDidResolve(id) {
  // Set first, so a handler may call StartMonitoring straight away.
  mState = 2;
  if (DidResolve) DidResolve();
}

void NSNetService::HandleDidStop(id) {
  // States 0, 2 and 100 raise no event, so a stop reported after a failed publication passes
  // silently.
  if (mState == 1) {
    if (DidStopResolving) DidStopResolving();
  } else if (mState >= 101 && mState <= 103) {
    if (DidStopPublishing) DidStopPublishing();
  }
}

void NSNetService::HandleWillPublish(id) {
  if (WillPublish) WillPublish();
}

void NSNetService::HandleWillResolve(id) {
  if (WillResolve) WillResolve();
}

} // namespace Cocoa
