#include "settings/AppSettings.h"

namespace AppSettings {

bool ExperimentalMode = false;

} // namespace AppSettings
