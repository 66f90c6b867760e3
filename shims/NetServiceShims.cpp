// The service-discovery guard: without a reachable avahi daemon, GNUstep's
// resolve and browse calls die on an assertion in libavahi. The guarded
// versions first ask for the avahi client; without one they tell the
// delegate that resolving or searching failed, as the platform reports a
// missing daemon (-72000), and never reach libavahi.

#include "bridge/ClassLookup.h"
#include "bridge/Messaging.h"
#include "shims/ShimTables.h"

namespace Cocoa::Shims {

namespace {

constexpr int64_t kUnknownError = -72000;

IMP gResolve, gSearchForServices, gSearchForBrowsableDomains, gSearchForRegistrationDomains;

bool HasAvahiClient(id self) { return Send<void*>(self, "client") != nullptr; }

// Tells the delegate, when it listens, that the daemon is missing.
void ReportMissingDaemon(id self, const char* delegateSelector) {
  id delegate = Send<id>(self, "delegate");
  if (!Send<bool>(delegate, "respondsToSelector:", sel_registerName(delegateSelector))) return;
  id code = Send<id>(NSClassFromString("NSNumber"), "numberWithLongLong:", kUnknownError);
  id key = ExportedString("NSNetServicesErrorCode");
  id errors = Send<id>(NSClassFromString("NSDictionary"), "dictionaryWithObject:forKey:", code, key);
  Send<void>(delegate, delegateSelector, self, errors);
}

void Resolve(id self, SEL selector, double timeout) {
  if (!HasAvahiClient(self)) return ReportMissingDaemon(self, "netService:didNotResolve:");
  AsFunction<void(id, SEL, double)>(gResolve)(self, selector, timeout);
}

void SearchForServices(id self, SEL selector, id type, id domain) {
  if (!HasAvahiClient(self)) return ReportMissingDaemon(self, "netServiceBrowser:didNotSearch:");
  AsFunction<void(id, SEL, id, id)>(gSearchForServices)(self, selector, type, domain);
}

void SearchForBrowsableDomains(id self, SEL selector) {
  if (!HasAvahiClient(self)) return ReportMissingDaemon(self, "netServiceBrowser:didNotSearch:");
  AsFunction<void(id, SEL)>(gSearchForBrowsableDomains)(self, selector);
}

void SearchForRegistrationDomains(id self, SEL selector) {
  if (!HasAvahiClient(self)) return ReportMissingDaemon(self, "netServiceBrowser:didNotSearch:");
  AsFunction<void(id, SEL)>(gSearchForRegistrationDomains)(self, selector);
}

const Shim kNetServiceShims[] = {
    {"GSAvahiNetService", "resolveWithTimeout:", "v@:d", AsIMP(&Resolve), false, true, &gResolve},
    {"GSAvahiNetServiceBrowser", "searchForServicesOfType:inDomain:", "v@:@@", AsIMP(&SearchForServices), false,
     true, &gSearchForServices},
    {"GSAvahiNetServiceBrowser", "searchForBrowsableDomains", "v@:", AsIMP(&SearchForBrowsableDomains), false, true,
     &gSearchForBrowsableDomains},
    {"GSAvahiNetServiceBrowser", "searchForRegistrationDomains", "v@:", AsIMP(&SearchForRegistrationDomains), false,
     true, &gSearchForRegistrationDomains},
};

} // namespace

std::span<const Shim> NetServiceShims() { return kNetServiceShims; }

} // namespace Cocoa::Shims
