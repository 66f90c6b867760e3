/*
 * Wraps a pthread read-write lock set up so that waiting writers go first, and turns a failed
 * set-up or lock call into std::system_error with the name of the call.
 */
#include "framework/SharedMutex.h"

#include <system_error>

namespace fw {

namespace {

void Check(int result, const char* what) {
  if (result != 0) throw std::system_error(result, std::generic_category(), what);
}

} // namespace

SharedMutex::SharedMutex() {
  pthread_rwlockattr_t attributes;
  Check(pthread_rwlockattr_init(&attributes), "pthread_rwlockattr_init");
  // Must come before the init, which reads the kind; glibc's default kind lets new readers pass a
  // waiting writer.
  pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
  // Kept rather than checked here, so the attributes are destroyed before a failure throws.
  const int result = pthread_rwlock_init(&mLock, &attributes);
  pthread_rwlockattr_destroy(&attributes);
  Check(result, "pthread_rwlock_init");
}

SharedMutex::~SharedMutex() { pthread_rwlock_destroy(&mLock); }

void SharedMutex::lock() { Check(pthread_rwlock_wrlock(&mLock), "pthread_rwlock_wrlock"); }
void SharedMutex::unlock() { pthread_rwlock_unlock(&mLock); }
void SharedMutex::lock_shared() { Check(pthread_rwlock_rdlock(&mLock), "pthread_rwlock_rdlock"); }
void SharedMutex::unlock_shared() { pthread_rwlock_unlock(&mLock); }

} // namespace fw
