#pragma once
// Cocoa::NSProcessInfo: the running process's one process-information object:
// arguments, environment, identity, host and system names, processors,
// memory, uptime, and sudden and automatic termination.
#include <cstdint>
#include <string>

#include "bridge/NSObject.h"
#include "framework/Ref.h"

namespace Cocoa {

class NSArray;
class NSDictionary;

class NSProcessInfo : public NSObject {
public:
  // The native version structure's layout.
  struct OSVersion {
    int64_t major = 0;
    int64_t minor = 0;
    int64_t patch = 0;
  };

  using NSObject::NSObject;

  // The one wrapper, made on the first call; never Nil (without the class it
  // holds no object).
  static const fw::Ref<NSProcessInfo>& ProcessInfo();

  // Zeros where the object does not answer "operatingSystemVersion".
  OSVersion OperatingSystemVersion() const;

  uint32_t ActiveProcessorCount() const;
  uint32_t ProcessorCount() const;
  uint64_t PhysicalMemory() const;
  double SystemUptime() const;
  int64_t ProcessIdentifier() const;
  uint32_t OperatingSystem() const;
  // Nil strings read as "".
  std::string GloballyUniqueString() const;
  std::string HostName() const;
  std::string OperatingSystemName() const;
  std::string OperatingSystemVersionString() const;
  std::string ProcessName() const;
  void SetProcessName(const std::string& name);
  // Nil when the native answer is nil.
  fw::Ref<NSArray> Arguments() const;
  fw::Ref<NSDictionary> Environment() const;

  bool AutomaticTerminationSupportEnabled() const;
  void SetAutomaticTerminationSupportEnabled(bool enabled);
  virtual void DisableAutomaticTermination(const std::string& reason);
  virtual void EnableAutomaticTermination(const std::string& reason);
  virtual void DisableSuddenTermination();
  virtual void EnableSuddenTermination();

private:
  static Class ClassRef();
};

} // namespace Cocoa
