/*
 * Lets the user describe an error and then mails or saves a report about it. The buttons only
 * record the choice in two flags and hide the window; AskToSend, which is waiting in ShowModal,
 * then reads the flags, composes the report and hands it to MailReport or SaveReport before
 * closing. The description is copied into mDescription by MayGoOut, so the report does not depend
 * on the text area after the window is hidden. Mailing falls back to OfferToSave, which leads to
 * the same SaveReport.
 */
#include "diagnostics/wndBugReporter.h"

#include "appkit/NSImage.h"
#include "darerezodu/Helpers.h"
#include "diagnostics/Alerts.h"
#include "diagnostics/ErrorReport.h"
#include "diagnostics/SystemName.h"
#include "framework/Dialogs.h"
#include "framework/FileType.h"
#include "framework/System.h"
#include "framework/Text.h"
#include "settings/AppSettings.h"
#include "shell/DatePro.h"
#include "shell/Keywords.h"
#include "settings/ProductEndpoints.h"

#include <algorithm>

namespace {

using Keywords::Dialog::Buttons::kCancel;

// The application's OK/Cancel alert, critical, its answer never remembered.
bool AskInAlert(const std::string& message, const std::string& explanation, const std::string& okCaption,
                const std::string& cancelCaption) {
  return AlertExtensions::AlertOKCancelDialog(message, explanation, okCaption, cancelCaption, true, "");
}

// Holds the one confirmation shared by every window of this class. It is created on first use, so
// it is ready even when asked for during static initialisation.
wndBugReporter::Confirmation& CurrentConfirmation() {
  static wndBugReporter::Confirmation confirmation = AskInAlert;
  return confirmation;
}

} // namespace

// Installs the new confirmation and returns the old one in one step, so a test can put the
// previous one back afterwards.
wndBugReporter::Confirmation wndBugReporter::SetConfirmation(Confirmation confirmation) {
  return std::exchange(CurrentConfirmation(), confirmation ? std::move(confirmation) : AskInAlert);
}

fw::Ref<CanvasLogo> wndBugReporter::cvsLogo() const { return ControlNamed<CanvasLogo>("cvsLogo"); }
fw::Ref<fw::TextArea> wndBugReporter::txtUserDescription() const {
  return ControlNamed<fw::TextArea>("txtUserDescription");
}
fw::Ref<fw::PushButton> wndBugReporter::btnSendMail() const { return ControlNamed<fw::PushButton>("btnSendMail"); }
fw::Ref<fw::PushButton> wndBugReporter::btnCancel() const { return ControlNamed<fw::PushButton>("btnCancel"); }
fw::Ref<fw::PushButton> wndBugReporter::btnSaveText() const { return ControlNamed<fw::PushButton>("btnSaveText"); }
fw::Ref<fw::Label> wndBugReporter::lblMessage() const { return ControlNamed<fw::Label>("lblMessage"); }
fw::Ref<fw::Label> wndBugReporter::lblNote() const { return ControlNamed<fw::Label>("lblNote"); }

void wndBugReporter::Layout(fw::WindowSettings& settings) {
  settings.Title = kReportThisError("");
  settings.Width = 480;
  settings.Height = 300;
  settings.Resizeable = true;
  settings.CloseButton = true;
  settings.MinimizeButton = false;
  settings.MaximizeButton = true;
  settings.Visible = true;
  settings.Transient = true;
}

void wndBugReporter::CreateControls() {
  // The four flags stand for left, top, right and bottom. Only the description is held on all
  // sides and so grows with the window; the buttons keep their distance to the bottom edge.
  const fw::Anchors topLeft{true, true, false, false}, everySide{true, true, true, true};
  const fw::Anchors bottomRight{false, false, true, true}, bottomLeft{true, false, false, true};
  auto place = [this](const fw::Ref<fw::Control>& control, const fw::Bounds& bounds, const fw::Anchors& anchors,
                      int tabIndex) {
    Add(control);
    control->SetBounds(bounds);
    control->SetAnchors(anchors);
    control->TabIndex = tabIndex;
  };
  // Binds a member function to this window, so the three buttons differ only in name, caption and
  // handler.
  auto button = [this](const std::string& name, const std::string& caption, void (wndBugReporter::*action)()) {
    auto pushButton = fw::New<fw::PushButton>(name, caption);
    pushButton->Action = [this, action] { (this->*action)(); };
    return pushButton;
  };

  auto logo = fw::New<CanvasLogo>("cvsLogo");
  logo->TabStop = false;
  logo->Paint = [this](fw::Graphics& surface, const fw::Bounds&) { cvsLogo_Paint(surface); };
  place(logo, {20, 20, 64, 64}, topLeft, 0);
  auto description = fw::New<fw::TextArea>("txtUserDescription");
  description->SetSpellChecking(true);
  // Ends at 125 + 123 = 248, which leaves 12 above the button row at 260.
  place(description, {20, 125, 440, 123}, everySide, 1);
  auto send = button("btnSendMail", kEmailBugReport(""), &wndBugReporter::btnSendMail_Action);
  send->SetDefault(true);
  // The right edge is 320 + 140 = 460, 20 short of the window's width of 480. Cancel ends at 228 +
  // 80 = 308, 12 to the left of this button.
  place(send, {320, 260, 140, 20}, bottomRight, 2);
  auto cancel = button("btnCancel", kCancel(""), &wndBugReporter::btnCancel_Action);
  cancel->SetCancel(true);
  place(cancel, {228, 260, 80, 20}, bottomRight, 3);
  place(button("btnSaveText", kSaveTextFile(""), &wndBugReporter::btnSaveText_Action), {20, 260, 132, 20},
        bottomLeft, 4);
  // The text still holds the $ProductName$ placeholder here; AskToSend replaces it before the
  // window is shown.
  place(fw::New<fw::Label>("lblMessage", std::string(kMessage.DefaultText)), {96, 20, 364, 64}, topLeft, 5);
  auto note = fw::New<fw::Label>("lblNote", kNote(""));
  note->SetFont(true, false);
  place(note, {20, 90, 440, 32}, topLeft, 6);
}

// Over what the logo drew: the application's icon again, as large as the
// canvas's larger side, then the caution badge at the top-left corner.
void wndBugReporter::cvsLogo_Paint(fw::Graphics& surface) {
  const auto logo = cvsLogo();
  const auto bounds = logo->GetBounds();
  // With the 64 by 64 canvas of CreateControls the icon is drawn at 64; on an oblong canvas the
  // larger side counts.
  logo->DrawIcon(surface, std::max(int64_t(bounds.Width), int64_t(bounds.Height)));
  auto caution = Cocoa::NSImage::LoadByName("NSCaution");
  // Without the system's caution image, or a picture made from it, the icon simply stays without a
  // badge.
  if (!Cocoa::IsValid(caution)) return;
  auto picture = caution->MakePicture();
  if (!picture) return;
  const double width = double(picture->Width()), height = double(picture->Height());
  surface.DrawPicture(picture, 0, 0, width, height, 0, 0, width, height);
}

// The shared gate of mailing and saving. False leaves the flags as they were and the window open,
// so the user can still type a description.
bool wndBugReporter::MayGoOut(const std::string& okCaption) {
  mDescription = txtUserDescription()->Text();
  // Trimming only decides whether the text is blank; mDescription keeps it as typed. A description
  // of spaces and line breaks therefore brings up the question.
  if (!fw::Trim(mDescription).empty()) return true;
  // Copied: the confirmation may install another one while it runs.
  auto confirm = CurrentConfirmation();
  return confirm(kNoDescription(""), kNoDescriptionMessage(""), okCaption, kCancel(""));
}

void wndBugReporter::btnSendMail_Action() {
  if (!MayGoOut(Keywords::Dialog::Buttons::kSubmit(""))) return;
  // Both flags are written each time, so at most one of them is true when AskToSend reads them.
  // They must be set before Hide ends the modal loop.
  bOkayToSend = true;
  bSaveToFile = false;
  Hide();
}

void wndBugReporter::btnSaveText_Action() {
  if (!MayGoOut(Keywords::Dialog::Buttons::kSave(""))) return;
  bOkayToSend = false;
  bSaveToFile = true;
  Hide();
}

void wndBugReporter::btnCancel_Action() {
  bOkayToSend = false;
  bSaveToFile = false;
  Hide();
}

void wndBugReporter::AskToSend(const std::string& title) { AskToSend(title, "", ""); }

void wndBugReporter::AskToSend(const std::string& title, const std::string& location, const std::string& stack) {
  AskToSend(title, location, "", stack, nullptr);
}

// The other overloads end here, with empty strings and a null error for what they lack. The error
// is used after the modal loop has ended, so the caller must keep it alive until this method
// returns.
void wndBugReporter::AskToSend(const std::string& title, const std::string& location,
                               const std::string& extraMessage, const std::string& stack,
                               const fw::RuntimeException* error) {
  const std::string subject = ErrorReport::Subject(AppSettings::PrettyVersion());
  // Works on the label's current text, so a second call finds no placeholder and changes nothing.
  lblMessage()->SetText(
      fw::ReplaceAll(lblMessage()->Text(), "$ProductName$", std::string(ErrorReport::kProductName)));
  ShowModal();
  // A close box leaves both flags unset: nothing is composed, mailed or saved.
  if (bOkayToSend || bSaveToFile) {
    ErrorReport::Contents contents;
    // The saved form is composed for either choice, because a mail that cannot go falls back to
    // it. For mailing, the same contents are composed once more with Saved switched off; the order
    // matters, as both texts come from this one object.
    contents.Saved = true;
    contents.SupportAddress = ProductEndpoints::SupportAddress();
    contents.Title = title;
    contents.DateTime = DatePro().SQLDateTime();
    contents.Location = location;
    contents.Error = error;
    contents.SystemInformation = GetSystemInformation();
    contents.Description = mDescription;
    contents.Stack = stack;
    contents.LogMessages = Helpers::LogMessages();
    contents.ExtraMessage = extraMessage;
    const std::string saved = ErrorReport::Compose(contents);
    if (bOkayToSend) {
      contents.Saved = false;
      MailReport(subject, ErrorReport::Compose(contents), saved);
    } else {
      SaveReport(saved);
    }
  }
  // Reached after cancelling too, since the buttons only hide the window.
  Close();
}

// The mail link carries what fits; the saved text is offered whole when the
// mail cannot go: without a support address, or when no mail program takes
// the link (then, or later, after this window has closed).
void wndBugReporter::MailReport(const std::string& subject, const std::string& body, const std::string& saved) {
  const std::string address = ProductEndpoints::SupportAddress();
  if (address.empty()) return OfferToSave(kNoSupportAddress(""), kSendItOn(""), saved);
  // The callback may run once the window is gone, so it captures copies of the text and the
  // address and calls only static methods, never this.
  fw::System::ShowURL(ErrorReport::MailLink(address, subject, body), [saved, address](const std::string& reason) {
    OfferToSave(kMailFailed(""), "The reason: " + reason + ".\n\nSave the report as a text file and mail it to " +
                                     address + ".",
                saved);
  });
}

void wndBugReporter::OfferToSave(const std::string& message, const std::string& explanation,
                                 const std::string& saved) {
  fw::MessageDialog box;
  box.Icon = fw::MessageDialog::CautionIcon;
  box.Message = message;
  box.Explanation = explanation;
  // ShowModal is compared with the position in this list: 0 is the save button, and any other
  // answer drops the report.
  box.Buttons = {kSaveTextFile(""), kCancel("")};
  if (box.ShowModal() == 0) SaveReport(saved);
}

void wndBugReporter::SaveReport(const std::string& body) {
  auto logFile = fw::New<fw::FileType>();
  logFile->SetName("Log File");
  logFile->SetExtensions({".txt"});
  fw::SaveFileDialog dialog;
  dialog.Filter = logFile;
  dialog.SuggestedFileName = ErrorReport::SuggestedFileName(fw::Date());
  const auto file = dialog.ShowModal();
  // No file means that no place was chosen; the report is then not written and no message appears.
  if (!file) return;
  try {
    // Written whole or not at all; a failed write or close raises.
    file->WriteAllText(body);
  } catch (const fw::IOException&) {
    modAlerts::MessageBox("Error", "Error saving Error report.\nPlease make an error report of this error.", nullptr);
  }
}

std::vector<std::string> wndBugReporter::GetSystemInformation() const {
  return ErrorReport::SystemInformation(Helpers::DistributionName(), Helpers::KernelName());
}
