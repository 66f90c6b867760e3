#include "shell/MainMenubar.h"

fw::Ref<MainMenubar> MainMenubar::Shared() {
  static fw::Ref<MainMenubar> shared = fw::New<MainMenubar>();
  return shared;
}
