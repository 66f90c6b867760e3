#pragma once
// Base of every framework object that a Variant can carry. Dictionaries,
// memory blocks and the native wrappers derive from it, so a Variant can hold
// any of them and hand it back through a dynamic cast.

namespace fw {

class Object {
public:
  Object() = default;
  Object(const Object &) = default;
  Object &operator=(const Object &) = default;
  virtual ~Object() = default;
};

} // namespace fw
