#pragma once
// The two small dialogs of the user interface: the message box with one OK
// button, and the native OK/Cancel alert whose answer can be remembered under
// a preference key when the user ticks its suppression check box.
#include <string>

#include "framework/Ref.h"

class KyrSmartPreferences;

namespace fw {
class Window;
}

namespace modAlerts {

// Shows the message and explanation in the framework's message dialog with
// one OK button, within the parent when one is given (else application-
// modal), and returns once the user dismissed it.
void MessageBox(const std::string& message, const std::string& explanation, const fw::Window* parent);

} // namespace modAlerts

namespace AlertExtensions {

// True when the user chose OK. With a non-empty key an answer stored under
// it is returned without showing anything; otherwise the alert carries the
// suppression check box, and when the user ticks it the answer is stored
// under the key. An empty key never reads or writes the preferences. The
// informative text is shown as it stands ("%" is ordinary text).
bool AlertOKCancelDialog(const std::string& message, const std::string& informativeText, const std::string& okCaption,
                         const std::string& cancelCaption, bool critical, const std::string& prefKey);

// The alert module's store in the application's own domain of the system
// preferences (the domain AppSettings::Prefs uses); the same object for the
// whole run.
const fw::Ref<KyrSmartPreferences>& Prefs();

} // namespace AlertExtensions
