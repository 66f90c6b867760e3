/*
 * Runs network service searches on a native browser and turns its delegate messages into the
 * wrapper's events. The default constructor makes the native browser and a delegate object whose
 * class leads each selector to a Handle method here. Searches go straight to the native object,
 * and their results come back through those handlers. A message that finds no handler attached is
 * dropped, so attach the events before starting a search.
 */
#include "foundation/services/NSNetServiceBrowser.h"

#include "foundation/NSDictionary.h"
#include "foundation/services/NSNetService.h"
#include "foundation/services/NetServiceSupport.h"
#include "foundation/services/ServiceWrappers.h"

namespace Cocoa {

namespace {

id NewNativeBrowser() {
  RegisterServiceWrappers();
  return NSObject::Initialize(NSObject::Allocate("NSNetServiceBrowser"));
}

} // namespace

// The function-local static keeps one delegate class for all browsers. Each colon in a selector
// stands for one handler parameter: didFindDomain has three, for the sender, the domain and the
// flag, while netServiceBrowserDidStopSearch: has one, for the sender.
Class NSNetServiceBrowser::DelegateClassID() {
  static ClassOnce cls;
  return cls.Get([] {
    using Browser = NSNetServiceBrowser;
    return MakeDelegateClass(
        "quenblatNSNetServiceBrowserDelegate", "NSObject",
        {EntryPoint<&Browser::HandleDidFindDomain>::Method("netServiceBrowser:didFindDomain:moreComing:"),
         EntryPoint<&Browser::HandleDidRemoveDomain>::Method("netServiceBrowser:didRemoveDomain:moreComing:"),
         EntryPoint<&Browser::HandleDidFindService>::Method("netServiceBrowser:didFindService:moreComing:"),
         EntryPoint<&Browser::HandleDidRemoveService>::Method("netServiceBrowser:didRemoveService:moreComing:"),
         EntryPoint<&Browser::HandleDidNotSearch>::Method("netServiceBrowser:didNotSearch:"),
         EntryPoint<&Browser::HandleDidStop>::Method("netServiceBrowserDidStopSearch:")});
  });
}

NSNetServiceBrowser::NSNetServiceBrowser() : NSObject(NewNativeBrowser(), true) {
  mDelegate = std::make_unique<DelegateObject<NSNetServiceBrowser>>(DelegateClassID(), this);
  if (mDelegate->Get()) Send<void>("setDelegate:", mDelegate->Get());
}

NSNetServiceBrowser::~NSNetServiceBrowser() {
  // The native browser does not retain its delegate and may outlive this wrapper, so the link is
  // cut here, before mDelegate is destroyed. A factory-wrapped browser has no mDelegate and skips
  // this.
  if (mDelegate) DetachDelegate(Id(), mDelegate->Get());
}

void NSNetServiceBrowser::SearchForAllServiceTypes(const std::string&) {}

void NSNetServiceBrowser::SearchForBrowsableDomains() { Send<void>("searchForBrowsableDomains"); }

void NSNetServiceBrowser::SearchForServicesOfType(const std::string& type, const std::string& domain) {
  Send<void>("searchForServicesOfType:inDomain:", type, domain);
}

void NSNetServiceBrowser::StopSearch() { Send<void>("stop"); }

void NSNetServiceBrowser::ScheduleInRunLoop() { ScheduleInMainRunLoop(Id()); }

void NSNetServiceBrowser::RemoveFromRunLoop() { RemoveFromMainRunLoop(Id()); }

void NSNetServiceBrowser::HandleDidFindDomain(id, std::string domain, bool moreComing) {
  if (DomainAdded) DomainAdded(domain, moreComing);
}

void NSNetServiceBrowser::HandleDidRemoveDomain(id, std::string domain, bool moreComing) {
  if (DomainRemoved) DomainRemoved(domain, moreComing);
}

void NSNetServiceBrowser::HandleDidFindService(id, fw::Ref<NSNetService> service, bool moreComing) {
  if (!ServiceAdded || !service) return;
  // A service that is not yet resolved has no host name, so one called Printer arrives as "Printer
  // @ " with nothing after the sign.
  const std::string nameAndHost = service->Name() + " @ " + service->HostName();
  ServiceAdded(nameAndHost, service->ServiceTXTDictionary(), moreComing, service);
}

void NSNetServiceBrowser::HandleDidRemoveService(id, fw::Ref<NSNetService> service, bool moreComing) {
  if (ServiceRemoved && service) ServiceRemoved(service->Name(), moreComing, service);
}

void NSNetServiceBrowser::HandleDidNotSearch(id, fw::Ref<NSDictionary> errors) {
  // Tested first so that the error dictionary is converted only when someone will receive the
  // numbers.
  if (!SearchError) return;
  auto values = VariantDictionary(errors);
  SearchError(ErrorValue(*values, "NSNetServicesErrorCode"), ErrorValue(*values, "NSNetServicesErrorDomain"));
}

void NSNetServiceBrowser::HandleDidStop(id) {
  if (SearchStopped) SearchStopped();
}

} // namespace Cocoa
