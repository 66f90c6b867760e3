// Lorewright: builds darerezodu files for Fight Club 5e.
#include "app/Startup.h"
#include "bridge/AutoreleasePool.h"
#include "bridge/Messaging.h"
#include "framework/FolderItem.h"
#include "gui/TerminationSignals.h"
#include "settings/KyrSmartPreferences.h"

#include <cstdlib>

int main() {
  // Before anything starts a thread, so that every thread inherits the mask;
  // a signal ends the start at once.
  fw::TerminationSignals::Hold();
  // A save past `ulimit -f` goes to the error reporter, the old file whole;
  // a mend of the settings past it fails as on a full disk.
  fw::FailWritesPastTheFileSizeLimit();
  // Before GNUstep's defaults read the domains' files: the kit's preparation
  // for the first send, whichever road it takes, has them read.
  {
    Cocoa::PreparationHeldBack beforeTheDefaults;
    KyrSmartPreferences::ReadyDomainFiles();
  }
  fw::TerminationSignals::ReachTasks();
  // Left in place while the process ends: the objects held in statics let go
  // of their native objects during exit, and GNUstep autoreleases into it.
  Cocoa::AutoreleasePool pool;
  std::exit(Startup::Main());
}
