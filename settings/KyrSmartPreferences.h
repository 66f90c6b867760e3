#pragma once
// The preferences store: typed values under text keys, read with a default
// and written only when they change. The mode is chosen at construction:
//
// - system-preferences mode: the values live in the application's own domain
//   of the system's preferences (CoreFoundation::CFPreferences). Every store
//   in this mode shares that domain and its one dirty flag, so a Sync through
//   any of them makes the changes of all durable.
// - file mode: the values live in this store's own dictionary, mirrored to
//   "Preferences.plist" in a folder named after the application in the
//   application-support folder. The file is read at construction and written
//   by Sync, atomically. A file that could not be read is renamed with
//   ".corrupt" added (".corrupt-1", ".corrupt-2" … when earlier ones are
//   kept) before the store first writes its own.
#include "framework/Dictionary.h"
#include "framework/FolderItem.h"
#include "framework/Ref.h"
#include "framework/Variant.h"

#include <string>
#include <vector>

namespace CoreFoundation {
class CFType;
}

class KyrSmartPreferences {
public:
  // In file mode an empty name raises RuntimeException; the first load
  // happens here (a file that is missing or unreadable leaves the store empty).
  KyrSmartPreferences(std::string appName, bool useAppSupportFolder);
  // Syncs when dirty.
  virtual ~KyrSmartPreferences();
  KyrSmartPreferences(const KyrSmartPreferences&) = delete;
  KyrSmartPreferences& operator=(const KyrSmartPreferences&) = delete;

  // Deletes the key. In system-preferences mode this marks the domain dirty
  // even when the key was absent.
  virtual void Remove(const std::string& key);
  // Makes the changes durable when forced or dirty. A failure leaves the
  // store dirty, so the next Sync tries again. In file mode a clean Sync
  // re-reads the file.
  virtual void Sync(bool force);
  // Stores the value unless the same value is stored already. In
  // system-preferences mode Nil, Single, Currency, Color, other objects,
  // texts and keys holding a NUL, containers of such, and values the
  // domain's file would not give back at the next start (nested past its
  // reader's bound, a date GNUstep's calendar does not name, one entry past
  // 1 MB) raise UnsupportedFormatException, storing nothing and leaving the
  // store as clean as it was (use Remove to delete); file mode holds any
  // value as it is given, and its Sync raises for one the file cannot hold.
  virtual void SetValue(const std::string& key, const fw::Variant& value);
  // The stored value, or `defaultValue` when nothing is stored.
  virtual fw::Variant Value(const std::string& key, const fw::Variant& defaultValue);
  // The stored value when it is of the default's kind; `defaultValue` when
  // nothing is stored or a value of another kind is (one written by hand or
  // by another program), as though nothing were. A Nil default takes any value.
  fw::Variant ValueOfKind(const std::string& key, const fw::Variant& defaultValue);
  // Whether the value is of the kind of `like`: Booleans and numbers are one
  // kind (the domain keeps both as numbers), which a text also reads as (it
  // converts), arrays of any element another, and texts, dates, colours,
  // objects and Nil each one of their own.
  static bool IsOfKind(const fw::Variant& value, const fw::Variant& like);
  // The stored array; an empty one when nothing is stored, Nil for a stored non-array.
  virtual fw::Variant ValueAsArray(const std::string& key);
  // The stored dictionary (in file mode the store's own object); a new empty
  // one when nothing is stored, Nil for anything else.
  virtual fw::Ref<fw::Dictionary> ValueAsDict(const std::string& key);

  bool IsDirty() const;

  // The folder `name` in the user's application-support folder, made when
  // `create` is true and it is missing; a reference to the missing folder
  // otherwise. Nil (after a log line) when it cannot be had.
  // RuntimeException for an empty name.
  static fw::Ref<fw::FolderItem> AppSupportFolder(const std::string& name, bool create);

  // The files of the application's domain and the global one, read before
  // GNUstep's defaults first read them (the first message to the kit does):
  // they read a domain whole, keep nothing of it for one text that is no
  // UTF-8 or a form they do not take and write what they kept over the
  // file, crash on a value nested too deeply, and take seconds over a value
  // of some megabytes at every start. What they read whole is left as it is,
  // whatever its size. One they would crash on or keep nothing of, or would
  // write back with an entry past 1 MB, is replaced, by one atomic write, by
  // the entries they can keep (its copy kept aside as a file of this store's
  // is, ".corrupt" added, under the first free name); where that write fails
  // it stays, unless they would crash on it. One of which nothing can be had
  // is moved aside. A domain's file that is a link is written where it
  // leads. Each is said once in the log.
  // GNUstep's lock of the defaults that an ended run left (no other run of
  // the program holds the folder) goes first: GNUstep would wait 20 s for it.
  static void ReadyDomainFiles();
  // The same for the domains kept in the files. NilObjectException for Nil.
  static void ReadyDomainFiles(const std::vector<fw::Ref<fw::FolderItem>>& files);

private:
  // File mode: saves when dirty, else reloads.
  void SyncPrefsFile();
  // System-preferences mode: writes unless the domain holds an equal value.
  void SetSystemValue(const std::string& key, const fw::Variant& value);
  // The native value a store in system-preferences mode keeps for a value.
  static fw::Ref<CoreFoundation::CFType> ToCFType(const fw::Variant& value);

  std::string mAppName;
  bool mUseAppSupportFolder;
  fw::Ref<fw::Dictionary> mPrefsDict; // file mode only
  bool mIsDirty = false;              // file mode only
  bool mPrefsFileUnreadable = false;  // file mode: the last read failed; kept aside before a save
};
