#pragma once
// Puts the endpoints a test needs in place for its lifetime, then the
// previous ones back.
#include "settings/ProductEndpoints.h"

#include <utility>

namespace settings_testing {

class ScopedEndpoints {
public:
  explicit ScopedEndpoints(ProductEndpoints::Endpoints endpoints)
      : mPrevious(ProductEndpoints::Replace(std::move(endpoints))) {}
  ~ScopedEndpoints() { ProductEndpoints::Replace(std::move(mPrevious)); }
  ScopedEndpoints(const ScopedEndpoints&) = delete;
  ScopedEndpoints& operator=(const ScopedEndpoints&) = delete;

private:
  ProductEndpoints::Endpoints mPrevious;
};

// Endpoints at addresses reserved for examples.
inline ProductEndpoints::Endpoints ExampleEndpoints() {
  return {.SupportAddress = "support@lorewright.example",
          .WebSite = "https://lorewright.example/",
          .DonationHost = "donate.lorewright.example",
          .DonationAccount = "treasurer@lorewright.example"};
}

} // namespace settings_testing
