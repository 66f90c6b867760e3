#pragma once
// The window in which the user reports an error: a description of what they
// were doing, then "E-mail Bug Report" (a mailto: link to the support
// address), "Save Text File" or "Cancel". AskToSend shows it modally and
// mails or saves the report when the user has chosen. When the mail cannot
// go (this build has no support address, or no mail program takes the link)
// a message box says so and offers to save the report instead.
#include "framework/Exceptions.h"
#include "framework/Localization.h"
#include "gui/Controls.h"
#include "gui/Window.h"
#include "shell/CanvasLogo.h"

#include <functional>
#include <string>
#include <vector>

class wndBugReporter : public fw::Window {
public:
  // Set by the e-mail button: mail the report.
  bool bOkayToSend = false;
  // Set by the save button: save the report as a text file.
  bool bSaveToFile = false;

  fw::Ref<CanvasLogo> cvsLogo() const;
  fw::Ref<fw::TextArea> txtUserDescription() const;
  fw::Ref<fw::PushButton> btnSendMail() const;
  fw::Ref<fw::PushButton> btnCancel() const;
  fw::Ref<fw::PushButton> btnSaveText() const;
  fw::Ref<fw::Label> lblMessage() const;
  fw::Ref<fw::Label> lblNote() const;

  // Draws the application's icon as large as the canvas and the caution
  // badge over its top-left corner.
  void cvsLogo_Paint(fw::Graphics& surface);
  // Ask first when the description is blank; then mark the report for
  // mailing (or saving) and end the modal loop.
  void btnSendMail_Action();
  void btnSaveText_Action();
  // Marks nothing and ends the modal loop.
  void btnCancel_Action();

  // Shows the window modally; then mails or saves the report as the user
  // chose, and closes the window.
  void AskToSend(const std::string& title);
  void AskToSend(const std::string& title, const std::string& location, const std::string& stack);
  void AskToSend(const std::string& title, const std::string& location, const std::string& extraMessage,
                 const std::string& stack, const fw::RuntimeException* error);

  // The distribution ("Debian GNU/Linux 12 (bookworm)"), "Kernel: Linux
  // <release> (<machine>)", "Kind: 64-bit.".
  std::vector<std::string> GetSystemInformation() const;

  // The confirmation asked before a report without a description goes out;
  // true to go on. The default is the application's OK/Cancel alert
  // (critical, never remembered); tests install their own.
  using Confirmation = std::function<bool(const std::string& message, const std::string& explanation,
                                          const std::string& okCaption, const std::string& cancelCaption)>;
  // Answers the previous one; an empty one restores the default.
  static Confirmation SetConfirmation(Confirmation confirmation);

  static constexpr fw::LocalizedConstant kReportThisError{"wndBugReporter.kReportThisError", "Report This Error"};
  static constexpr fw::LocalizedConstant kNote{
      "wndBugReporter.kNote", "What were you doing when the problem occurred?\nPlease be as detailed as possible:"};
  static constexpr fw::LocalizedConstant kSaveTextFile{"wndBugReporter.kSaveTextFile", "Save Text File"};
  static constexpr fw::LocalizedConstant kEmailBugReport{"wndBugReporter.kEmailBugReport", "E-mail Bug Report"};
  static constexpr fw::LocalizedConstant kMessage{
      "wndBugReporter.kMessage",
      "$ProductName$ has encountered a serious error. Please provide us with a detailed description of how and "
      "where this problem occurred, so that it can be fixed in a future release."};
  static constexpr fw::LocalizedConstant kNoDescriptionMessage{
      "wndBugReporter.kNoDescriptionMessage",
      "To help improve our products, please hep us out by telling us what you were doing leading up to the error."};
  static constexpr fw::LocalizedConstant kNoDescription{"wndBugReporter.kNoDescription", "No Description."};
  static constexpr fw::LocalizedConstant kNoSupportAddress{"wndBugReporter.kNoSupportAddress",
                                                           "This build of Lorewright has no support address."};
  static constexpr fw::LocalizedConstant kSendItOn{"wndBugReporter.kSendItOn",
                                                   "Save the report as a text file to send it on yourself."};
  static constexpr fw::LocalizedConstant kMailFailed{"wndBugReporter.kMailFailed",
                                                     "The report could not be handed to a mail program."};

protected:
  void Layout(fw::WindowSettings& settings) override;
  void CreateControls() override;

private:
  // Asks when the description is blank; true when the report may go.
  bool MayGoOut(const std::string& okCaption);
  // `body` is the mailed text, `saved` the text to save in its place.
  static void MailReport(const std::string& subject, const std::string& body, const std::string& saved);
  static void OfferToSave(const std::string& message, const std::string& explanation, const std::string& saved);
  static void SaveReport(const std::string& body);

  // The description as it stood when a button chose to mail or save, read
  // while the window surely exists.
  std::string mDescription;
};
