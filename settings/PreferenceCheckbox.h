#pragma once
// A check box bound to a preference: it shows the stored value when it opens
// and stores each change the user makes, through AppSettings::Prefs.
#include "gui/Controls.h"

#include <string>

class PreferenceCheckbox : public fw::CheckBox {
public:
  using fw::CheckBox::CheckBox;

  // The preference's key; empty: bound to nothing, nothing is read or stored.
  std::string DefaultsName;
  // True while the box loads the stored value, so that the action this
  // raises is not stored back; the first action it swallows clears it.
  bool SettingDefaultValue = true;

protected:
  // Raises Open, then shows the stored value (the designed state when none).
  void OnOpen() override;
  // Stores the value and raises Action, unless the box is loading.
  void OnAction() override;
};
