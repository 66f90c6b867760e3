#pragma once
// A mutex held by one thread alone or shared by several, as
// std::shared_mutex, but one that a thread waiting to hold it alone gets
// before the threads that ask to share it after: a pool of readers that keep
// coming does not keep that thread waiting until they all stop. So a thread
// must not ask to share it again while it shares it already.
#include <pthread.h>

namespace fw {

class SharedMutex {
public:
  SharedMutex();
  ~SharedMutex();
  SharedMutex(const SharedMutex&) = delete;
  SharedMutex& operator=(const SharedMutex&) = delete;

  void lock();
  void unlock();
  void lock_shared();
  void unlock_shared();

private:
  pthread_rwlock_t mLock;
};

} // namespace fw
