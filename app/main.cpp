// Lorewright: builds darerezodu files for Fight Club 5e.
#include "app/Startup.h"
#include "bridge/AutoreleasePool.h"

int main() {
  Cocoa::AutoreleasePool pool;
  return Startup::Main();
}
