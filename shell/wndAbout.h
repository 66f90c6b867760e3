#pragma once
// The About window: the application's icon, name, version and copyright.
// It has no buttons; its close button or File > Close closes it.
#include "framework/Localization.h"
#include "gui/Controls.h"
#include "gui/Window.h"

class CanvasLogo;

class wndAbout : public fw::Window {
public:
  // The word before the version number.
  static constexpr fw::LocalizedConstant kVersion{"wndAbout.kVersion", "Version"};

  fw::Ref<CanvasLogo> cvsLogo() const;
  // The product name (0) and the copyright line (1).
  fw::Ref<fw::Label> lblArray(int index) const;
  fw::Ref<fw::Label> lblVersion() const;

  // Shows "Version" and the display version.
  void lblVersion_Open(fw::Label& label);
  // Closes this window only.
  bool _FileClose_Action();

protected:
  void Layout(fw::WindowSettings& settings) override;
  void CreateControls() override;
  void AddMenuHandlers() override;
};
