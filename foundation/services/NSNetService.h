#pragma once
// Cocoa::NSNetService: a network service published under a name, type,
// domain and port, or resolved into its host, addresses and port; its TXT
// record; its state code; and its delegate messages as events, each raised
// only when a handler is attached.
//
// State codes: 0 made for resolving (or wrapped), 1 resolving or stopping,
// 2 resolved (monitoring allowed), 100 made for publishing or publishing
// failed, 101 publishing asked for, 102 published, 103 stopping a
// publication.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge/DelegateClass.h"
#include "bridge/NSObject.h"
#include "framework/Dictionary.h"
#include "framework/MemoryBlock.h"

namespace Cocoa {

class NSData;
class NSDictionary;

class NSNetService : public NSObject {
public:
  // A service wrapped by the factory or found by a browser: state 0, no
  // delegate until SetDelegate.
  using NSObject::NSObject;
  // Detaches the native service's delegate when it is this wrapper's own.
  ~NSNetService() override;

  // Nil when the native initialiser answers nil. A port beyond 32 bits raises
  // OutOfBoundsException: the native service keeps a 32-bit port.
  static fw::Ref<NSNetService> InitForPublishing(const std::string& name, const std::string& domain,
                                                 const std::string& type, int64_t port);
  static fw::Ref<NSNetService> InitForResolving(const std::string& name, const std::string& domain,
                                                const std::string& type);
  // The platform's TXT record bytes and back; Nil for Nil, a wrapper without
  // an object, or what the platform refuses.
  static fw::Ref<NSData> DataFromTXTRecordDictionary(const fw::Ref<NSDictionary>& dictionary);
  static fw::Ref<NSDictionary> DictionaryFromTXTRecordData(const fw::Ref<NSData>& data);
  // A socket-address record (length byte, family byte 2 or 30, big-endian
  // port, address) as "a.b.c.d:port" or "[g:g:g:g:g:g:g:g]:port" (zero groups
  // empty, upper-case hexadecimal); "" for other families. A Nil record
  // raises NilObjectException, a short one OutOfBoundsException.
  static std::string SocketAddressText(const fw::Ref<fw::MemoryBlock>& record);

  // The resolved socket addresses as text, in the native order.
  virtual std::vector<std::string> Addresses() const;
  // Texts are "" where the native value is nil.
  virtual std::string Domain() const;
  virtual std::string HostName() const;
  virtual std::string Name() const;
  virtual int64_t Port() const;
  virtual std::string Type() const;
  virtual id GetDelegate() const;
  // Installs a new delegate object of this wrapper in place of any earlier one.
  virtual void SetDelegate();
  // Without renaming, a taken name fails instead of being changed.
  virtual void Publish(bool allowRenaming);
  virtual void Resolve(double timeout);
  virtual void Stop();
  // Only in state 2; otherwise nothing is sent. A native service that was
  // sent stopMonitoring is kept alive until the process ends: the platform
  // would free its record browser a second time when the service went.
  virtual void StartMonitoring();
  virtual void StopMonitoring();
  // On the main run loop in the default mode, and off it again.
  virtual void ScheduleInRunLoop();
  virtual void RemoveFromRunLoop();

  int64_t State() const { return mState; }
  // Data the native service refused to take is kept and answered first.
  fw::Ref<NSData> TXTData() const;
  void SetTXTData(const fw::Ref<NSData>& data);
  // The TXT record as text keys and data values; empty without a record.
  fw::Ref<fw::Dictionary> ServiceTXTDictionary() const;
  // TypeMismatchException for keys or values the bridge cannot convert.
  void SetServiceTXTDictionary(const fw::Ref<fw::Dictionary>& dictionary);

  // Events.
  std::function<void(int64_t errorCode, int64_t errorDomain)> DidNotPublish;
  std::function<void(int64_t errorCode, int64_t errorDomain)> DidNotResolve;
  std::function<void()> DidPublish;
  std::function<void()> DidResolve;
  std::function<void()> DidStopPublishing;
  std::function<void()> DidStopResolving;
  std::function<void()> DidUpdateTXTRecord;
  std::function<void()> WillPublish;
  std::function<void()> WillResolve;

private:
  static fw::Ref<NSNetService> Adopt(id service, int64_t state);
  static Class DelegateClassID();

  void HandleDidNotPublish(id sender, fw::Ref<NSDictionary> errors);
  void HandleDidNotResolve(id sender, fw::Ref<NSDictionary> errors);
  void HandleDidUpdateTXTRecord(id sender, fw::Ref<NSData> data);
  void HandleDidPublish(id sender);
  void HandleDidResolve(id sender);
  void HandleDidStop(id sender);
  void HandleWillPublish(id sender);
  void HandleWillResolve(id sender);

  int64_t mState = 0;
  fw::Ref<NSData> mUpdatedData;
  std::unique_ptr<DelegateObject<NSNetService>> mDelegate;
};

} // namespace Cocoa
