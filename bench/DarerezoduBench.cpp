// Load + compile + save of a collection the size of a large real one,
// against the floor of parsing the same files with pugixml and writing the
// same number of bytes. The first argument scales the collection in percent,
// so a step that grows faster than the collection shows in the ratio; the
// second is the threads that read and parse ahead (0: one per core).
#include "darerezodu/Darerezodu.h"
#include "framework/FolderItem.h"
#include "framework/System.h"
#include "framework/Xml.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <malloc.h>
#include <stdlib.h>

namespace {

namespace fs = std::filesystem;

// One generated input on disk. The byte count covers the content files and the collection file,
// and is the divisor of the memory ratios and the base of the throughput.
struct Collection {
  fs::path folder;
  fs::path file; // the collection
  std::vector<fs::path> contents;
  size_t bytes = 0; // of all files
};

// Joins randomly drawn words with single spaces; a count of 0 gives an empty text. Each word
// advances the caller's generator, so adding or moving a call changes all text generated after it.
std::string Words(std::mt19937& random, size_t count) {
  static const char* kWords[] = {"the",      "dragon", "strikes", "with", "fire",
                                 "Range:",   "60",     "feet",    "and",  "a",
                                 "creature", "must",   "succeed", "on",   "Dexterity",
                                 "saving",   "throw",  "or",      "take", "damage"};
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    if (i) text += ' ';
    text += kWords[random() % std::size(kWords)];
  }
  return text;
}

// Writes one content file at a time and keeps the path list, the byte count and the collection's
// entries in step. It holds references only, so the collection and the entries text must outlive
// it.
class Writer {
public:
  Writer(Collection& collection, std::string& entries)
      : mCollection(collection), mEntries(entries) {}

  void File(const std::string& name, const std::string& body) {
    const fs::path path = mCollection.folder / "content" / name;
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<compendium>\n" + body + "</compendium>\n";
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(path, std::ios::binary) << text;
    mCollection.contents.push_back(path);
    mCollection.bytes += text.size();
    // The href is relative to the collection file, which lies in the sibling folder "collections";
    // moving either folder breaks the entries.
    mEntries += "  <doc href=\"../content/" + name + "\"/>\n";
  }

private:
  Collection& mCollection;
  std::string& mEntries;
};

// About 3,000 files and 20 MB at 100 percent.
Collection Generate(int percent) {
  Collection collection;
  // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string.
  std::string pattern = (fs::temp_directory_path() / "dz-bench.XXXXXX").string();
  collection.folder = mkdtemp(pattern.data());
  fs::create_directories(collection.folder / "content");
  fs::create_directories(collection.folder / "collections");
  // The fixed seed gives repeated runs of one build the same text, which keeps their timings
  // comparable.
  std::mt19937 random(42);
  std::string entries;
  Writer writer(collection, entries);
  // Rounds down but never below 1: 50 files at 25 percent become 12, and at 1 percent they become
  // 1 instead of 0.
  const auto scaled = [&](int count) { return std::max(1, count * percent / 100); };

  const int items = scaled(5000);
  // The item number runs on across files while the inner loop fills each with up to five. At 25
  // percent, 1250 items make 250 files; a total not divisible by five leaves the last file
  // shorter.
  for (int file = 0, item = 0; item < items; ++file) {
    std::string body;
    for (int i = 0; i < 5 && item < items; ++i, ++item) {
      body += "  <item>\n    <name>Item " + std::to_string(item) +
              " [2024]</name>\n    <type>G</type>\n"
              "    <magic>" +
              (item % 3 ? "NO" : "YES") +
              "</magic>\n    <weight>1</weight>\n"
              "    <value>10</value>\n    <text>" +
              Words(random, 120) +
              "</text>\n"
              "    <text>Source: Player's Handbook p. 150</text>\n  </item>\n";
    }
    writer.File("items-" + std::to_string(file) + ".xml", body);
  }
  const int monsters = scaled(3000);
  // Three monsters to a file, each with 150 words of description, 4 x 60 of traits and 3 x 50 of
  // actions: 540 words, or 1.62 million at 100 percent.
  for (int file = 0, monster = 0; monster < monsters; ++file) {
    std::string body;
    for (int i = 0; i < 3 && monster < monsters; ++i, ++monster) {
      body += "  <monster>\n    <name>Monster " + std::to_string(monster) +
              "</name>\n"
              "    <size>L</size><ac>15</ac><hp>80 (10d10+20)</hp>\n"
              "    <description>" +
              Words(random, 150) + "</description>\n";
      for (int t = 0; t < 4; ++t) {
        body += "    <trait><name>Trait " + std::to_string(t) + "</name><text>" +
                Words(random, 60) + "</text></trait>\n";
      }
      for (int a = 0; a < 3; ++a) {
        body += "    <action><name>Attack " + std::to_string(a) +
                "</name><text>Hit: " + Words(random, 50) +
                "</text><attack>Bite|5|2d6+3</attack></action>\n";
      }
      body += "  </monster>\n";
    }
    writer.File("bestiary-" + std::to_string(file) + ".xml", body);
  }
  const int spells = scaled(1000);
  for (int file = 0, spell = 0; spell < spells; ++file) {
    std::string body;
    for (int i = 0; i < 5 && spell < spells; ++i, ++spell) {
      // Levels cycle through 0 to 9 with the spell number, so spell 23 has level 3.
      body += "  <spell>\n    <name>Spell " + std::to_string(spell) +
              " [2024]</name>\n"
              "    <level>" +
              std::to_string(spell % 10) +
              "</level>\n    <school>EV</school>\n"
              "    <classes>Wizard [2024]</classes>\n    <text>" +
              Words(random, 200) +
              "</text>\n"
              "    <text>\tAt Higher Levels: " +
              Words(random, 40) + "</text>\n  </spell>\n";
    }
    writer.File("spells-" + std::to_string(file) + ".xml", body);
  }
  const int entriesCount = scaled(3000);
  static const char* kClasses[] = {"Bard", "Cleric", "Druid", "Sorcerer", "Warlock", "Paladin"};
  for (int file = 0, entry = 0; entry < entriesCount; ++file) {
    std::string body;
    for (int i = 0; i < 6 && entry < entriesCount; ++i, ++entry) {
      // The number is drawn below the count of spells generated above, so the name's number
      // belongs to a spell that exists; the count is at least 1, which keeps the modulus valid.
      // Names may repeat. With six entries to a file and six classes, a full file names each class
      // once.
      body += "  <spell><name>Spell " + std::to_string(random() % spells) + "</name><classes>" +
              kClasses[entry % 6] + " [2024]</classes></spell>\n";
    }
    writer.File("spell-lists-" + std::to_string(file) + ".xml", body);
  }
  // Each class gives six files, its own and five subclass files: 25 percent makes 3 classes and 18
  // files.
  const int classes = std::max(1, 15 * percent / 100);
  for (int c = 0; c < classes; ++c) {
    const std::string name = "Class " + std::to_string(c);
    std::string body = "  <class>\n    <name>" + name +
                       "</name>\n    <hd>8</hd>\n"
                       "    <proficiency>Strength</proficiency>\n";
    // Twenty levels with three features of 80 words each put 4800 words into one class, which
    // makes these the largest single files.
    for (int level = 1; level <= 20; ++level) {
      body += "    <autolevel level=\"" + std::to_string(level) + "\">\n";
      for (int f = 0; f < 3; ++f) {
        body += "      <feature><name>Feature " + std::to_string(level) + "." + std::to_string(f) +
                "</name><text>" + Words(random, 80) + "</text></feature>\n";
      }
      body += "    </autolevel>\n";
    }
    writer.File("class-" + std::to_string(c) + ".xml", body + "  </class>\n");
    for (int s = 0; s < 5; ++s) {
      // A subclass file repeats the class's name with the tag " [2024]" and brings only one
      // optional feature at each of four levels, without hit die or proficiency.
      std::string sub = "  <class>\n    <name>" + name + " [2024]</name>\n";
      for (int level : {3, 6, 10, 14}) {
        sub += "    <autolevel level=\"" + std::to_string(level) +
               "\"><feature optional=\"YES\"><name>"
               "Archetype: Path " +
               std::to_string(s) + "</name><text>" + Words(random, 120) +
               "</text></feature></autolevel>\n";
      }
      writer.File("class-" + std::to_string(c) + "-sub-" + std::to_string(s) + ".xml",
                  sub + "  </class>\n");
    }
  }
  const std::pair<const char*, int> others[] = {
      {"race", 60}, {"species", 60}, {"feat", 100}, {"background", 50}};
  for (const auto& [kind, files] : others) {
    // Here the files are scaled, not the entries. Names stay consecutive across files: file 2
    // holds numbers 8 to 11.
    for (int file = 0; file < scaled(files); ++file) {
      std::string body;
      for (int i = 0; i < 4; ++i) {
        body += std::string("  <") + kind + "><name>" + kind + " " + std::to_string(file * 4 + i) +
                "</name><trait category=\"description\"><name>Age</name><text>" +
                Words(random, 60) + "</text></trait><trait><name>Gift</name><text>" +
                Words(random, 120) + "</text></trait></" + kind + ">\n";
      }
      writer.File(std::string(kind) + "-" + std::to_string(file) + ".xml", body);
    }
  }

  // At 100 percent the list has 1000 item, 1000 monster, 200 spell, 500 spell list, 90 class and
  // 270 other files, 3060 in all.
  collection.file = collection.folder / "collections" / "all.xml";
  const std::string text = "<?xml version=\"1.0\"?>\n<collection>\n" + entries + "</collection>\n";
  std::ofstream(collection.file, std::ios::binary) << text;
  collection.bytes += text.size();
  return collection;
}

// Generates a scale on first use and shares it between the benchmarks, so they measure the same
// files. The reference stays valid when other scales are added, as a std::map doesn't move its
// elements.
const Collection& CollectionAt(int percent) {
  static std::map<int, Collection> collections;
  // Declared after the map and so destroyed before it: the folders are removed at exit while their
  // paths still exist.
  static struct Cleanup {
    ~Cleanup() {
      for (const auto& [percent, collection] : collections) fs::remove_all(collection.folder);
    }
  } cleanup;
  auto found = collections.find(percent);
  if (found == collections.end()) found = collections.emplace(percent, Generate(percent)).first;
  return found->second;
}

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
size_t StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The colon keeps a longer field name with the same beginning from matching. stoull skips the
    // blanks and stops at the unit: "VmRSS:   2048 kB" gives 2097152.
    if (line.starts_with(field + ":")) return std::stoull(line.substr(field.size() + 1)) * 1024;
  }
  return 0;
}

// Every timed run starts from a heap holding no memory freed by earlier runs,
// as in a fresh launch. Otherwise a size measured after a larger one reuses
// pages already faulted in, while the largest size pays the page faults
// (costly on virtual machines), and the ratio grows with the order of runs.
// The peak resident size is reset too, so each run's peak can be read.
void StartCold() {
  // The trim has to come before the reset: the new peak starts from the resident size at that
  // moment, and would otherwise include memory already freed.
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// How far the resident size rose above `baseline` since StartCold.
size_t PeakAbove(size_t baseline) {
  const size_t peak = StatusBytes("VmHWM");
  // The sizes are unsigned, so a peak below the baseline, or a field not found and read as 0,
  // would wrap to a huge number without this test.
  return peak > baseline ? peak - baseline : 0;
}

// Seconds per iteration of the floor, by scale, for the ratio.
std::map<int, double> gFloorSeconds;
// Size of the unformatted output by scale, so that the floor writes as many bytes as the model
// does.
std::map<int, size_t> gOutputBytes;

// Builds a new model for each call, so no state carries over between iterations, and destroys it
// before returning, so callers time the teardown too. A thread count of 0 leaves the model's own
// setting alone.
size_t CompileAndSave(const Collection& collection, bool formatting, const fs::path& target,
                      unsigned threads = 0) {
  Darerezodu model;
  if (threads) model.LoadThreads = threads;
  model.Remove2024Tags = true;
  model.LoadCollection(fw::FolderItem::FromNativePath(collection.file.string()));
  model.Formatting = formatting;
  model.Compile()->SaveXml(fw::FolderItem(target.string()));
  return fs::file_size(target);
}

void BM_Floor(benchmark::State& state) {
  const int percent = int(state.range(0));
  const Collection& collection = CollectionAt(percent);
  const fs::path target = collection.folder / "floor.xml";
  // The library may call this function several times while it settles the iteration count; the
  // sizing run happens once per scale and outside the timed loop.
  if (!gOutputBytes.count(percent)) {
    gOutputBytes[percent] = CompileAndSave(collection, false, collection.folder / "sizing.xml");
  }
  const std::string output(gOutputBytes[percent], 'x');
  double seconds = 0;
  size_t peak = 0;
  for (auto _ : state) {
    StartCold();
    const size_t baseline = StatusBytes("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    {
      // Every file stays parsed until the output is written, as in any tool
      // that writes out the whole collection; freeing each file at once
      // would spare the floor the memory the model cannot do without.
      std::vector<pugi::xml_document> documents(collection.contents.size());
      for (size_t i = 0; i < documents.size(); ++i) {
        benchmark::DoNotOptimize(documents[i].load_file(collection.contents[i].c_str()));
      }
      std::ofstream(target, std::ios::binary) << output;
    }
    // This clock starts after StartCold and the baseline reading, which the library's own time per
    // iteration includes. The ratio to the floor therefore rests on these seconds. The block above
    // has ended by now, so freeing the documents counts as well.
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peak = std::max(peak, PeakAbove(baseline));
  }
  state.counters["peak_x_in"] = double(peak) / double(collection.bytes);
  // A later call with more iterations overwrites the value, so the last one stands for the ratio.
  gFloorSeconds[percent] = seconds / double(state.iterations());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(collection.bytes));
  state.counters["files"] = double(collection.contents.size());
  state.counters["MB_in"] = double(collection.bytes) / 1e6;
}

void Full(benchmark::State& state, bool formatting) {
  const int percent = int(state.range(0));
  const Collection& collection = CollectionAt(percent);
  double seconds = 0;
  size_t peak = 0;
  for (auto _ : state) {
    StartCold();
    const size_t baseline = StatusBytes("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(
        CompileAndSave(collection, formatting, collection.folder / "out.xml", unsigned(state.range(1))));
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    peak = std::max(peak, PeakAbove(baseline));
  }
  // Peak memory of one load + compile + save over the input's bytes.
  state.counters["peak_x_in"] = double(peak) / double(collection.bytes);
  const double perIteration = seconds / double(state.iterations());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(collection.bytes));
  // Each iteration overwrites out.xml, so this is the size of the last output.
  state.counters["MB_out"] = double(fs::file_size(collection.folder / "out.xml")) / 1e6;
  // Without a floor run of the same scale, as when a filter leaves it out, the counter is omitted.
  // With a floor of 0.5 s, 3 s per iteration gives 6. Formatted runs are held against the same
  // floor, which writes the unformatted size.
  if (gFloorSeconds.count(percent))
    state.counters["x_floor"] = perIteration / gFloorSeconds[percent];
}

void BM_LoadCompileSave(benchmark::State& state) { Full(state, false); }
void BM_LoadCompileSaveFormatted(benchmark::State& state) { Full(state, true); }

// One item with N prefixed attributes, each prefix declared on the root:
// reading it grows with the file, not with the prefixes in force.
void BM_ReadManyNamespacePrefixes(benchmark::State& state) {
  const int64_t prefixes = state.range(0);
  std::string declarations;
  std::string attributes;
  // For two prefixes the root declares xmlns:p0="urn:p0" and xmlns:p1="urn:p1", and the item
  // carries p0:a="1" and p1:a="1". Text and lookups both grow with the count.
  for (int64_t i = 0; i < prefixes; ++i) {
    const std::string prefix = "p" + std::to_string(i);
    declarations += " xmlns:" + prefix + "=\"urn:" + prefix + "\"";
    attributes += " " + prefix + ":a=\"1\"";
  }
  const std::string text = "<compendium" + declarations + "><item" + attributes + "/></compendium>";
  for (auto _ : state) {
    auto document = fw::New<fw::XmlDocument>();
    document->LoadFileContents(text);
    benchmark::DoNotOptimize(document);
  }
  // Gives the library the N against which it fits the times of all the sizes.
  state.SetComplexityN(prefixes);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

} // namespace

// Registered first, so that the floor's seconds are known when the runs below compute their ratio.
BENCHMARK(BM_Floor)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);
// Six runs, each scale with one loading thread and with the model's own setting; the first value
// arrives as range(0), the second as range(1).
BENCHMARK(BM_LoadCompileSave)
    ->ArgsProduct({{25, 50, 100}, {1, 0}})
    ->ArgNames({"percent", "threads"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCompileSaveFormatted)
    ->ArgsProduct({{100}, {1, 0}})
    ->ArgNames({"percent", "threads"})
    ->Unit(benchmark::kMillisecond);

// Each size is four times the one before: linear reading takes about four times as long per step,
// quadratic reading about sixteen.
BENCHMARK(BM_ReadManyNamespacePrefixes)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->Arg(128000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The model's timer lines would otherwise go to the system log.
  fw::System::SetLogSink([](const std::string&) {});
  // Takes the library's own flags out of the arguments before the benchmarks run.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
