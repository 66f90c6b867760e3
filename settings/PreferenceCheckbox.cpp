/*
 * Ties the box's state to its stored preference, using the flag to tell loading from a user's
 * click.
 */
#include "settings/PreferenceCheckbox.h"

#include "settings/AppSettings.h"
#include "settings/KyrSmartPreferences.h"

void PreferenceCheckbox::OnOpen() {
  fw::CheckBox::OnOpen();
  SettingDefaultValue = true;
  const bool designed = Value();
  // A stored date or array leaves the designed state showing.
  SetValue(DefaultsName.empty() ? designed : AppSettings::Prefs()->ValueOfKind(DefaultsName, designed).BooleanValue());
  SettingDefaultValue = false;
}

void PreferenceCheckbox::OnAction() {
  if (SettingDefaultValue) {
    SettingDefaultValue = false;
    return;
  }
  if (!DefaultsName.empty()) AppSettings::Prefs()->SetValue(DefaultsName, Value());
  fw::CheckBox::OnAction();
}
