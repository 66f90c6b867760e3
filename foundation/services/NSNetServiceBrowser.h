#pragma once
// Cocoa::NSNetServiceBrowser: searches for browsable domains or for the
// services of one type in one domain; domains and services that appear or
// vanish, a failed search and the end of a search arrive as events, each
// raised only when a handler is attached. Found services are fresh
// NSNetService wrappers without a delegate.
#include <functional>
#include <memory>
#include <string>

#include "bridge/DelegateClass.h"
#include "bridge/NSObject.h"
#include "framework/Dictionary.h"

namespace Cocoa {

class NSDictionary;
class NSNetService;

class NSNetServiceBrowser : public NSObject {
public:
  // A browser wrapped by the factory: its searches reach the native browser,
  // but it raises no events.
  using NSObject::NSObject;
  // A new native browser with this wrapper's delegate.
  NSNetServiceBrowser();
  // Detaches the native browser's delegate when it is this wrapper's own.
  ~NSNetServiceBrowser() override;

  // Sends nothing: the platform has no search for every service type.
  virtual void SearchForAllServiceTypes(const std::string& type);
  virtual void SearchForBrowsableDomains();
  virtual void SearchForServicesOfType(const std::string& type, const std::string& domain);
  virtual void StopSearch();

  // Events.
  std::function<void(const std::string& domain, bool moreComing)> DomainAdded;
  std::function<void(const std::string& domain, bool moreComing)> DomainRemoved;
  std::function<void(int64_t errorCode, int64_t errorDomain)> SearchError;
  std::function<void()> SearchStopped;
  // "name @ host", the TXT record, the flag and the service.
  std::function<void(const std::string& nameAndHost, const fw::Ref<fw::Dictionary>& txtRecord, bool moreComing,
                     const fw::Ref<NSNetService>& service)>
      ServiceAdded;
  std::function<void(const std::string& name, bool moreComing, const fw::Ref<NSNetService>& service)> ServiceRemoved;

protected:
  // On the main run loop in the default mode, and off it again.
  virtual void ScheduleInRunLoop();
  virtual void RemoveFromRunLoop();

private:
  static Class DelegateClassID();

  void HandleDidFindDomain(id sender, std::string domain, bool moreComing);
  void HandleDidRemoveDomain(id sender, std::string domain, bool moreComing);
  void HandleDidFindService(id sender, fw::Ref<NSNetService> service, bool moreComing);
  void HandleDidRemoveService(id sender, fw::Ref<NSNetService> service, bool moreComing);
  void HandleDidNotSearch(id sender, fw::Ref<NSDictionary> errors);
  void HandleDidStop(id sender);

  std::unique_ptr<DelegateObject<NSNetServiceBrowser>> mDelegate;
};

} // namespace Cocoa
