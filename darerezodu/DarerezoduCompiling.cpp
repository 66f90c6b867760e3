// Compiling the model into one darerezodu document and saving it.
#include "darerezodu/Darerezodu.h"

#include "darerezodu/FileTypeMisc.h"
#include "darerezodu/TimeFunction.h"
#include "darerezodu/XMLExtensions.h"
#include "framework/Dialogs.h"

#include <memory>
#include <typeinfo>
#include <utility>

fw::Ref<fw::FolderItem> Darerezodu::Save(const fw::Ref<fw::FolderItem>& initialFolder) {
  fw::SaveFileDialog dialog;
  dialog.InitialFolder = initialFolder;
  dialog.PromptText = "Prompt Text";
  dialog.SuggestedFileName = "Fight Club 5e Darerezodu.xml";
  dialog.Title = "Choose where you want to save the darerezodu file.";
  dialog.Filter = FileTypeMisc::XML();
  const fw::Ref<fw::FolderItem> file = dialog.ShowModal();
  if (!file) return nullptr;
  if (const fw::Ref<fw::XmlDocument> document = Compile()) document->SaveXml(*file);
  return file;
}

// A compiled document still to be written while the model ends is
// formatted now, while the formatters are here, even as another thread
// writes it. Should that fail, the copies not formatted are written as
// loaded: the document never calls a formatter of a model gone. (Only a
// model of this class itself leaves its documents' formatting for later.)
Darerezodu::~Darerezodu() {
  for (const std::weak_ptr<fw::XmlDocument>& compiled : mCompiledDocuments) {
    try {
      if (const fw::Ref<fw::XmlDocument> document = compiled.lock()) document->FinishEdits();
    } catch (...) {
    }
  }
}

size_t Darerezodu::EntryCount() const {
  return Items.size() + Species.size() + Classes.size() + Feats.size() + Backgrounds.size() + Spells.size() +
         Creatures.size();
}

fw::Ref<fw::XmlDocument> Darerezodu::Compile() {
  TimeFunction timer("Darerezodu.Save()");
  const fw::Ref<fw::XmlDocument> document = fw::New<fw::XmlDocument>();
  document->SetPreserveWhitespace(true);
  fw::XmlNode root = document->AppendChild(document->CreateElement("darerezodu"));
  root.SetAttribute("version", "5");
  root.SetAttribute("auto_indent", "NO");

  using Formatter = void (Darerezodu::*)(fw::XmlNode&);
  const std::pair<std::vector<fw::XmlNode>*, Formatter> lists[] = {
      {&Items, nullptr},
      {&Species, &Darerezodu::FormatSpecies},
      {&Classes, nullptr},
      {&Feats, nullptr},
      {&Backgrounds, nullptr},
      {&Spells, &Darerezodu::FormatSpells},
      {&Creatures, &Darerezodu::FormatMonster},
  };
  // A copy is formatted, never the model's own node, and only as the
  // darerezodu is written: a few entries at a time, on LoadThreads threads,
  // so that the whole is never copied (a node the formatter puts in the
  // reference is written instead).
  for (const auto& [list, format] : lists) {
    std::shared_ptr<const fw::XmlNode::Edit> edit;
    if (Formatting && format) {
      edit = std::make_shared<const fw::XmlNode::Edit>(
          [this, formatter = format](fw::XmlNode& copy) { (this->*formatter)(copy); });
    }
    for (const fw::XmlNode& entry : *list) root.AppendCopyOf(entry, edit);
  }
  if (Formatting && typeid(*this) != typeid(Darerezodu)) {
    // An override may use the derived part, which is gone before this
    // class's destructor could finish the formatting: it is done now.
    document->FinishEdits();
  } else if (Formatting) {
    std::erase_if(mCompiledDocuments,
                  [](const std::weak_ptr<fw::XmlDocument>& compiled) { return compiled.expired(); });
    mCompiledDocuments.push_back(document);
    document->SetEditingThreads(LoadThreads);
  }

  XMLExtensions::IndentDocument(document, "  ");
  return document;
}
