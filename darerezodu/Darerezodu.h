#pragma once
// The in-memory darerezodu: the content elements of every loaded file, filed
// by element name into seven lists, and the switches that govern loading and
// compiling. The lists hold the parsed nodes themselves, so the model shares
// ownership of the documents they came from.
#include "darerezodu/LoadedFiles.h"
#include "darerezodu/NodeNameIndex.h"
#include "darerezodu/SkippedFiles.h"
#include "framework/FolderItem.h"
#include "framework/OpenedFile.h"
#include "framework/Ref.h"
#include "framework/Xml.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class DarerezoduLoad;
struct FileRead;

class Darerezodu {
public:
  Darerezodu() = default;
  virtual ~Darerezodu();
  // The name index is tied to this object's own lists.
  Darerezodu(const Darerezodu&) = delete;
  Darerezodu& operator=(const Darerezodu&) = delete;

  std::vector<fw::XmlNode> Items;
  std::vector<fw::XmlNode> Feats;
  std::vector<fw::XmlNode> Backgrounds;
  // "race" and "species" elements, each under the name it was read with.
  std::vector<fw::XmlNode> Species;
  std::vector<fw::XmlNode> Classes;
  std::vector<fw::XmlNode> Creatures;
  std::vector<fw::XmlNode> Spells;
  // Reformat species, spell and monster texts while compiling.
  bool Formatting = true;
  // Strip " [2024]" from the name, classes and spells fields as nodes are filed.
  bool Remove2024Tags = false;
  // Threads that read and parse files ahead of filing them (one per core),
  // and that format a compiled document as it is written; 1 reads each file
  // on the calling thread when it is filed. The model, its log lines and
  // what it compiles are the same however many there are.
  unsigned LoadThreads = DefaultLoadThreads();

  // Asks for a file in the save dialog, which opens in `initialFolder`, and
  // writes the compiled darerezodu there; answers the file written, Nil when
  // the dialog was cancelled. A failure to write reaches the caller.
  virtual fw::Ref<fw::FolderItem> Save(const fw::Ref<fw::FolderItem>& initialFolder);
  // Loads a collection file (its "doc" entries name content files relative
  // to the folder above it) or a content file. Each entry whose file could
  // be read goes through the model's own LoadXMLFile, so that an override
  // applies to it (the base loads the read made ahead). A file that does
  // not parse is logged and contributes nothing. Returns whether the file
  // itself was read and parsed (false when missing, unreadable, a folder,
  // larger than the size limit or not XML), whatever became of its entries.
  //
  // Files that brought nothing are kept for TakeSkippedEntries, each with
  // its reason: the file itself and the entries that could not be loaded.
  // An entry that is a collection itself brings its own content; its
  // entries are not followed but logged as failed, as any unknown element.
  //
  // Both loaders bring a file's content at most once per model: a file
  // (by device and inode, whatever the path) unchanged since (its size,
  // modification and birth time) is not read again, and one changed that
  // holds the bytes of a file loaded is taken for it; either is logged and
  // skipped, and counts as loaded. A file with other bytes loads. A chmod, a
  // link or a rename changes nothing. What the file is, is taken from the
  // opened file before a byte is read.
  //
  // A collection loaded already is read again for its entries: those loaded
  // are passed over, so that only entries that failed before or changed
  // since arrive. It counts as loaded when none did.
  //
  // Each call is one load (an entry's LoadXMLFile joins the load under
  // way). Should memory run out on the calling thread while it files and
  // merges, the load is undone whole: the model is as it was before it, the
  // file it was on is kept for TakeUndoneLoads, and the files that brought
  // nothing before it for TakeSkippedEntries. A file the reading threads
  // find no memory for is skipped for "not enough memory to load it", and
  // the load goes on.
  //
  // At the program's end the load stops at its next file, and within a few
  // thousand elements of a file it walks (fw::ThreadEndException).
  virtual bool LoadCollection(const fw::Ref<fw::FolderItem>& file);
  // What became of a file a load was given: it brought nothing; its content
  // is in the model by this load (taken in now, or earlier in the load
  // under the same name, as a collection's entry); or the model had it
  // before (TakeLoadedBeforeCount counts it) and did not add it again.
  enum class FileLoaded { No, ByThisLoad, Before };
  // Loads each file as LoadCollection does, in order and as one load, with
  // their entries read ahead on LoadThreads threads; `loaded` hears of each
  // file, on the calling thread, once it and its entries are in the model,
  // with what became of it (LoadCollection answers true unless No). A
  // std::bad_alloc it throws ends the load as memory running out there
  // does: undone whole.
  using LoadedFile = std::function<void(const fw::Ref<fw::FolderItem>& file, FileLoaded loaded)>;
  virtual void LoadCollections(const std::vector<fw::Ref<fw::FolderItem>>& files, const LoadedFile& loaded);
  // Loads one content file; one that cannot be loaded is kept for
  // TakeSkippedEntries without a log line. Returns whether it was read and
  // parsed.
  virtual bool LoadXMLFile(const fw::Ref<fw::FolderItem>& file);
  // The files that brought nothing since the last call, in load order; a
  // file one load names again for the same reason is counted in the record
  // of its first naming.
  std::vector<SkippedFile> TakeSkippedEntries();
  // The file each load undone for want of memory since the last call was
  // on (the one it was given), in load order.
  std::vector<fw::Ref<fw::FolderItem>> TakeUndoneLoads();
  // How many files the model holds the content of: each counts once, as
  // its content arrives.
  size_t LoadedFileCount() const { return mLoadedFileCount; }
  // How many content elements the model has filed, those merged into
  // another included.
  size_t ElementsFiled() const { return mElementsFiled; }
  // How many files named since the last call an earlier load had brought,
  // or whose bytes another file had, and were not added again; within one
  // load a name counts once however often it is named, and a file the load
  // itself brought does not count (a copy of it does, and so does the file
  // itself under another name: a hard or symbolic link to it).
  size_t TakeLoadedBeforeCount();
  // A new document: root "darerezodu" holding copies of every list's
  // elements, laid out with two-space indentation. With Formatting, the
  // copies of species, spells and monsters are reformatted; the model's own
  // nodes stay as they were loaded. A document that is only written never
  // holds the copies: each is made and formatted as it is written. It may
  // be written, read or let go on another thread while the model loads more
  // or ends (the copies it needs are made first). A model of a derived class,
  // whose formatters may be overridden, formats the copies within Compile
  // (and so holds them all): an override may use the derived part, which
  // goes before this class's destructor could finish them. So a compiled
  // document never calls into a model that is ending.
  virtual fw::Ref<fw::XmlDocument> Compile();
  // The number of entries held in the lists: what Compile writes.
  size_t EntryCount() const;

protected:
  // Run on the threads that write a compiled document, several at once and
  // while the model may load more, each on a copy of its own: they use
  // nothing but the copy. In a model of a derived class they run within
  // Compile (see there).
  virtual void FormatSpecies(fw::XmlNode& node);
  virtual void FormatMonster(fw::XmlNode& node);
  virtual void FormatSpells(fw::XmlNode& node);
  virtual std::string FormatText(const std::string& text);

public:
  // Names of the classes that carry a filled "hd".
  virtual std::vector<std::string> GetClassNames() const;
  // The label that the class's subclass features carry before a colon.
  virtual std::string GetClassArchetype(const fw::XmlNode& classNode) const;
  virtual std::vector<std::string> GetSubclassNames(const fw::XmlNode& classNode) const;
  virtual std::vector<fw::XmlNode> GetFullSpells() const;
  virtual std::vector<fw::XmlNode> GetItemsMagic() const;
  virtual std::vector<fw::XmlNode> GetItemsBase() const;
  virtual std::vector<fw::XmlNode> GetCreaturesNPC() const;
  virtual std::vector<fw::XmlNode> GetCreaturesMonsters() const;

private:
  friend struct DarerezoduInternals; // the tests' access to the members below

  static unsigned DefaultLoadThreads();
  static uint64_t DefaultFileSizeLimit();

  // Runs `body` with the load under way, told so, or else with a load of
  // its own, which the model keeps or, when memory runs out on this
  // thread, undoes (any other failure keeps what was filed and goes on).
  template <class Body> void WithLoad(Body&& body);
  // Both take no memory.
  void KeepLoad(DarerezoduLoad& load) noexcept;
  void UndoLoad(DarerezoduLoad& load) noexcept;
  // Moves the load's records of files that brought nothing to the model's.
  void KeepSkipped(DarerezoduLoad& load) noexcept;
  FileLoaded LoadCollectionFile(DarerezoduLoad& load, const FileRead& read);
  // Loads each entry of the collection at its position, filing the
  // collection's other elements as well unless it was loaded already
  // (`again`): then an entry loaded already is passed over.
  void LoadEntries(DarerezoduLoad& load, const FileRead& read, bool again);
  // Hands a collection's entry to the model's own LoadXMLFile, unless its
  // file could not be read at all.
  void LoadEntry(DarerezoduLoad& load, const FileRead& read);
  bool LoadContentFile(DarerezoduLoad& load, const FileRead& read);
  // What the reading threads do to each file's top elements before they are
  // filed: the year tags come off there.
  std::function<std::vector<fw::XmlNode>(const fw::Ref<fw::XmlDocument>&)> Preparation() const;
  // Files the element, taking its year tags off first when the model asks so.
  void Append(const fw::XmlNode& node);
  // Files an element as it stands (a prepared one).
  void File(const fw::XmlNode& node);
  // The root element's children, each without its year tags when asked;
  // at the program's end the walk stops within a few thousand of them.
  static std::vector<fw::XmlNode> GetXMLDocChildren(const fw::Ref<fw::XmlDocument>& document, bool removeYearTags);
  void MergeClasses(const fw::XmlNode& node);
  // Whether the merged class may take a donor in place: a load changes only
  // what it made itself.
  bool MayAddTo(const fw::XmlNode& merged) const;
  // The document of a class merge made in place of `replaced`'s.
  void KeepMergedDocument(const fw::Ref<fw::XmlDocument>& made, const fw::Ref<fw::XmlDocument>& replaced);
  void AddDonorParts(fw::XmlNode merged, const fw::XmlNode& donor);
  int64_t MatchNodes(const fw::XmlNode& node, const std::vector<fw::XmlNode>& list);
  void MergeSpells(const fw::XmlNode& node);
  void TrimArrayEntries(std::vector<std::string>& list);
  std::vector<std::string> GetSubclassNamesBCK() const;
  // Puts `element` at the list's position.
  void Replace(std::vector<fw::XmlNode>& list, size_t position, const fw::XmlNode& element);
  // The element at the list's position, to be changed in place: during a
  // load, one held before it is a copy put in its place first, so that the
  // load can be undone.
  fw::XmlNode Changeable(std::vector<fw::XmlNode>& list, size_t position);

  // How the model has the file's content, by its version or its bytes;
  // one known by its bytes is known by its version from now on.
  ContentHeld HoldsContentOf(DarerezoduLoad& load, const FileRead& read);
  // A file whose content the model has: logged, and counted (Before) when
  // an earlier load brought it or another file its bytes.
  FileLoaded PassOver(DarerezoduLoad& load, const FileRead& read, ContentHeld held);
  // Counts the file as loaded; logs the characters its reading replaced.
  void Accept(DarerezoduLoad& load, const FileRead& read);

  std::map<const std::vector<fw::XmlNode>*, NodeNameIndex> mNameIndexes;
  // The documents of the merged classes in Classes, each made by a merge:
  // a later donor is added to them in place.
  std::set<fw::Ref<fw::XmlDocument>> mMergedClassDocuments;
  LoadedFiles mLoadedFiles;
  // The load under way, while one is.
  DarerezoduLoad* mLoad = nullptr;
  size_t mLoadedFileCount = 0;
  size_t mElementsFiled = 0;
  // The files that brought nothing, each load's gathered apart, since they
  // were last taken.
  std::vector<SkippedFile> mSkippedEntries;
  // Where the loads undone for want of memory since they were last taken
  // were.
  std::vector<fw::Ref<fw::FolderItem>> mUndoneLoads;
  // Files found loaded by earlier loads since the count was last taken.
  size_t mLoadedBeforeCount = 0;
  // The formatted documents compiled: each calls the formatters as it is
  // written or read.
  std::vector<std::weak_ptr<fw::XmlDocument>> mCompiledDocuments;
  // Larger content and collection files are skipped unread.
  uint64_t mFileSizeLimit = DefaultFileSizeLimit();
};
