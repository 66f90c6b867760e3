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
  return {"support@lorewright.example", "https://lorewright.example/", "https://lorewright.example/donate", ""};
}

} // namespace settings_testing
