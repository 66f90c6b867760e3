#pragma once
// Reference-counted objects. An empty Ref is the framework's "Nil"; the
// destructor of the last reference is the object's Destructor.
#include <memory>

namespace fw {

template <class T> using Ref = std::shared_ptr<T>;
template <class T> using WeakRef = std::weak_ptr<T>;

template <class T, class... Args> Ref<T> New(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

} // namespace fw
