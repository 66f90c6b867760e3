#include "bridge/SendPlan.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "bridge/KnownStubs.h"
#include "bridge/Messaging.h"

namespace Cocoa::detail {

namespace {

struct ClassSelector {
  Class cls;
  SEL selector;
  bool operator==(const ClassSelector&) const = default;
};
struct ClassSelectorHash {
  size_t operator()(const ClassSelector& key) const {
    return std::hash<const void*>()(key.cls) * 31 + std::hash<const void*>()(key.selector);
  }
};

// The plans in force, by class and selector, and every plan made: one
// replaced stays, as a thread may still hold it.
class Plans {
public:
  // The plan in force for the implementation; nullptr when there is none.
  const SendPlan* Find(Class cls, SEL selector, IMP imp) const {
    std::shared_lock lock(mMutex);
    const auto found = mInForce.find({cls, selector});
    return found != mInForce.end() && found->second->imp == imp ? found->second : nullptr;
  }

  // Puts the plan in force, unless another thread put one for the same
  // implementation first: the one in force.
  const SendPlan* Keep(Class cls, std::unique_ptr<SendPlan> plan) {
    std::unique_lock lock(mMutex);
    const SendPlan*& inForce = mInForce[{cls, plan->selector}];
    if (inForce != nullptr && inForce->imp == plan->imp) return inForce;
    inForce = mMade.emplace_back(std::move(plan)).get();
    return inForce;
  }

private:
  mutable std::shared_mutex mMutex;
  std::unordered_map<ClassSelector, const SendPlan*, ClassSelectorHash> mInForce;
  std::vector<std::unique_ptr<const SendPlan>> mMade;
};

// Never destroyed: wrappers held in statics release their objects during
// exit, after function-local statics such as this one would already be gone.
Plans& AllPlans() {
  static auto* plans = new Plans;
  return *plans;
}

// The plans this thread sent by last, by class and the selector's name as
// the caller handed it (mostly a literal's address): a send found here costs
// no registration of its selector and no lock. The name is compared too, as
// a caller's buffer may hold another one later.
struct RecentPlan {
  Class cls;
  const char* name;
  const SendPlan* plan;
};
constexpr size_t kRecentPlans = 512;
thread_local std::array<RecentPlan, kRecentPlans> tRecentPlans;

RecentPlan& RecentPlanOf(Class cls, const char* name) {
  const uint64_t mixed = (reinterpret_cast<uintptr_t>(cls) >> 4) * 31 + reinterpret_cast<uintptr_t>(name);
  return tRecentPlans[(mixed * 0x9E3779B97F4A7C15u) >> 55];
}
static_assert(kRecentPlans == size_t{1} << (64 - 55));

// The method's implementation, looked up inside the one native try.
IMP Lookup(id receiver, SEL selector) {
  IMP imp = nullptr;
  CallNative([&] { imp = objc_msg_lookup(receiver, selector); });
  return imp;
}

// The encoding a forwarding object (a proxy) gives for a selector it has no
// method for; "" when it does not know the selector either.
std::string ForwardedEncoding(id receiver, SEL selector) {
  if (std::strcmp(sel_getName(selector), "methodSignatureForSelector:") == 0) return {};
  id methodSignature = Send<id>(receiver, "methodSignatureForSelector:", selector);
  if (!methodSignature) return {};
  std::string encoding = Send<const char*>(methodSignature, "methodReturnType");
  auto count = Send<unsigned long>(methodSignature, "numberOfArguments");
  for (unsigned long index = 0; index < count; ++index)
    encoding += Send<const char*>(methodSignature, "getArgumentTypeAtIndex:", index);
  return encoding;
}

std::unique_ptr<SendPlan> MakePlan(id receiver, SEL selector, IMP imp, std::unique_ptr<Signature> signature) {
  auto plan = std::make_unique<SendPlan>();
  plan->selector = selector;
  plan->name = sel_getName(selector);
  plan->imp = imp;
  plan->stub = IsKnownStub(imp);
  plan->rules = ArgumentRules(receiver, selector, signature->declared, signature->arguments.size());
  plan->guard = PlanGuard(receiver, selector);
  plan->signature = std::move(signature);
  return plan;
}

// The plan by the registered selector: the one in force for the
// implementation, or one made now.
[[gnu::noinline]] PlannedSend PlanByRegisteredSelector(id receiver, const char* name) {
  PlannedSend planned;
  planned.selector = sel_registerName(name);
  planned.imp = Lookup(receiver, planned.selector);
  const Class cls = ObjectClass(receiver);
  if ((planned.plan = AllPlans().Find(cls, planned.selector, planned.imp))) return planned;
  if (const Method method = class_getInstanceMethod(cls, planned.selector)) {
    planned.plan = AllPlans().Keep(
        cls, MakePlan(receiver, planned.selector, planned.imp, ParseSignature(method_getTypeEncoding(method))));
    return planned;
  }
  const std::string encoding = ForwardedEncoding(receiver, planned.selector);
  if (encoding.empty()) return planned;
  planned.forwarded = MakePlan(receiver, planned.selector, planned.imp, ParseSignature(encoding));
  planned.plan = planned.forwarded.get();
  return planned;
}

} // namespace

PlannedSend PlanSend(id receiver, const char* selector) {
  const Class cls = ObjectClass(receiver);
  RecentPlan& recent = RecentPlanOf(cls, selector);
  // A plan is made after a lookup for its class, which ran +initialize, and
  // only for a method the class has: this lookup cannot raise.
  if (recent.cls == cls && recent.name == selector && std::strcmp(recent.plan->name, selector) == 0) {
    const IMP imp = objc_msg_lookup(receiver, recent.plan->selector);
    if (imp == recent.plan->imp) return {recent.plan->selector, imp, recent.plan, nullptr};
  }
  PlannedSend planned = PlanByRegisteredSelector(receiver, selector);
  if (planned.plan != nullptr && planned.forwarded == nullptr) recent = {cls, selector, planned.plan};
  return planned;
}

} // namespace Cocoa::detail
