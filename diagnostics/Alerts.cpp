#include "diagnostics/Alerts.h"

#include "appkit/controls/NSAlert.h"
#include "appkit/controls/NSButton.h"
#include "foundation/NSString.h"
#include "framework/Dialogs.h"
#include "settings/KyrSmartPreferences.h"
#include "shell/Keywords.h"

namespace modAlerts {

void MessageBox(const std::string& message, const std::string& explanation, const fw::Window* parent) {
  fw::MessageDialog dialog;
  dialog.Buttons = {Keywords::Dialog::Buttons::kOK()};
  dialog.Message = message;
  dialog.Explanation = explanation;
  if (parent)
    dialog.ShowModalWithin(parent);
  else
    dialog.ShowModal();
}

} // namespace modAlerts

namespace AlertExtensions {

namespace {

constexpr int64_t kDefaultButton = 1;

fw::Ref<Cocoa::NSString> NativeText(const std::string& text) { return fw::New<Cocoa::NSString>(text); }

} // namespace

bool AlertOKCancelDialog(const std::string& message, const std::string& informativeText, const std::string& okCaption,
                         const std::string& cancelCaption, bool critical, const std::string& prefKey) {
  auto messageText = NativeText(message), informative = NativeText(informativeText), ok = NativeText(okCaption),
       cancel = NativeText(cancelCaption);
  auto alert = fw::New<Cocoa::NSAlert>(messageText, informative, ok, cancel, nullptr);
  alert->SetAlertStyle(critical ? Cocoa::NSAlert::Style::Critical : Cocoa::NSAlert::Style::Informational);
  if (prefKey.empty()) return alert->RunModal() == kDefaultButton;

  alert->SetShowsSuppressionButton(true);
  // A remembered answer is a Boolean; a value of another kind stored there is none.
  if (const fw::Variant remembered = Prefs()->Value(prefKey, fw::Variant());
      KyrSmartPreferences::IsOfKind(remembered, false))
    return remembered.BooleanValue();
  const bool answer = alert->RunModal() == kDefaultButton;
  // The button wrapper holds a count of its own until it is released.
  auto suppression = alert->SuppressionButton();
  const bool remember = suppression->BooleanValue();
  suppression->Release();
  if (remember) Prefs()->SetValue(prefKey, answer);
  return answer;
}

const fw::Ref<KyrSmartPreferences>& Prefs() {
  // Never destroyed: the application's close handler syncs it during exit.
  static const auto& gPrefs = *new fw::Ref<KyrSmartPreferences>(fw::New<KyrSmartPreferences>("", false));
  return gPrefs;
}

} // namespace AlertExtensions
