// Compiling the model into one darerezodu document and saving it.
#include "darerezodu/Darerezodu.h"

#include "darerezodu/FileTypeMisc.h"
#include "darerezodu/TimeFunction.h"
#include "darerezodu/XMLExtensions.h"
#include "framework/Dialogs.h"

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
  // A copy is formatted, never the model's own node. The copies live in a
  // document of their own, so that the darerezodu is still written straight
  // from the nodes it copies (AppendCopyOf), without copying them first.
  const fw::Ref<fw::XmlDocument> formattedCopies = fw::New<fw::XmlDocument>();
  for (const auto& [list, format] : lists) {
    for (const fw::XmlNode& entry : *list) {
      if (!Formatting || !format) {
        root.AppendCopyOf(entry);
        continue;
      }
      // A node the formatter puts in the reference is written instead.
      fw::XmlNode node = formattedCopies->ImportNode(entry, true);
      (this->*format)(node);
      root.AppendCopyOf(node);
    }
  }

  XMLExtensions::IndentDocument(document, "  ");
  return document;
}
