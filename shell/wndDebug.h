#pragma once
// The developers' playground: an explanatory label and three buttons that
// do nothing. The Help menu offers it while Shift is held.
#include "gui/Controls.h"
#include "gui/Window.h"

class wndDebug : public fw::Window {
public:
  fw::Ref<fw::PushButton> btnCancel() const;
  fw::Ref<fw::PushButton> btnOkay() const;
  fw::Ref<fw::PushButton> btnButton() const;
  fw::Ref<fw::Label> lblArray() const;

protected:
  void Layout(fw::WindowSettings& settings) override;
  void CreateControls() override;
};
