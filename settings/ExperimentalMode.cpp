/*
 * Defines the shared flag, which stays false until AppInit sets it.
 */
#include "settings/ExperimentalMode.h"

namespace AppSettings {

bool ExperimentalMode = false;

} // namespace AppSettings
