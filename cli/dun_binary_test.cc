// Runs the real dun binary in temporary folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "cli/dun_process_test_util.h"
#include "platform/testing/temp_folder_test_util.h"

namespace dunra::cli {
namespace {
namespace fs = std::filesystem;
using namespace test_util;

using Tree = std::map<std::string, std::string>;

// Reads two hex digits every three characters, so pairs must be separated by exactly one
// character: "4A 4B" gives the bytes 0x4A and 0x4B (i = 0, then i = 3; i = 6 fails 6 + 1 < 5). A
// lone trailing digit is dropped, and std::stoi throws on a pair that is not hex.
std::string Hex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 3) {
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return out;
}

// ABBBBC from a.txt, and 300 x 'A' from page.html and from notes.txt.
const std::string kAbbbbcTxt = Hex("06 00 00 0A 00 74 78 74 82 1F 41 42 43");
// The image standard input compresses to, as the rows with "-" or with no file name and "ABBBBC"
// as input expect; it differs from kAbbbbcTxt because a stream has no name to take an extension
// from.
const std::string kAbbbbcNoExt = Hex("06 00 00 0A 00 00 00 00 82 1F 41 42 43");
// What page.html compresses to in the rows that compress it.
const std::string k300AHtm = Hex("2C 01 00 0D 00 68 74 6D 01 FF 01 2C 1F 41 41 41");
// Stored in the fixture as notes.dun and extracted to notes.txt; also the content of the self.txt,
// UP.Dun and packed.bin rows.
const std::string k300ATxt = Hex("2C 01 00 0D 00 74 78 74 01 FF 01 2C 1F 41 41 41");
// The content the two 300-byte images stand for, expected wherever notes.dun or packed.bin is
// extracted.
const std::string k300A(300, 'A');

#ifdef _WIN32
// A device to name as the output, for the rows that check that only a regular file is replaced.
const std::string kDevice = "NUL";
// The system's own words for a missing file, and for a missing folder.
const std::string kNoFile = SystemNoSuchFileText();
// Windows words a missing folder differently from a missing file, so the two are asked of the
// system separately.
const std::string kNoFolder = SystemNoSuchFolderText();
#else
// A device to name as the output, for the rows that check that only a regular file is replaced.
const std::string kDevice = "/dev/null";
const std::string kNoFile = "No such file or directory";
// POSIX reports a missing folder in a path with the same text as a missing file.
const std::string kNoFolder = kNoFile;
#endif

// Rows that cannot apply on Windows, whose names hold no control
// characters and which has no /proc.
bool AppliesHere(const std::vector<std::string>& args) {
#ifdef _WIN32
  // Any argument under /proc/ or holding a byte below 0x20, such as "a\nb.txt" (0x0A) or
  // "x\x1b.dun" (0x1B), skips the whole row.
  for (const std::string& arg : args) {
    if (arg.starts_with("/proc/")) return false;
    for (const char c : arg) {
      if (static_cast<unsigned char>(c) < 0x20) return false;
    }
  }
#else
  (void)args;
#endif
  // Outside Windows every row runs.
  return true;
}

// Written into each case's fresh work folder before dun runs, and the starting point of the tree
// each case expects afterwards.
const Tree kFixture = {
    {"a.txt", "ABBBBC"}, {"page.html", k300A},
    {"README", "hello"}, {"notes.dun", k300ATxt},
    {"junk.dun", "xyz"}, {"evil.dun", Hex("01 00 00 09 00 2F 78 00 1F 41")},  // stored "/x"
};

// In a case's changes: the file is gone.
const std::string kGone = "(removed)";

// Rows are written positionally in field order (args, exit_status, err, changes, before, out, in),
// so {{"-c", "a.txt"}, 0, "", {}, {}, kAbbbbcTxt} puts kAbbbbcTxt in out; the fields after changes
// may be left off.
struct Case {
  std::vector<std::string> args;
  int exit_status;
  std::string err;   // a trailing '*' matches any rest of the line
  Tree changes;      // files added, changed or kGone, beyond the fixture
  Tree before = {};  // files present beforehand, beyond the fixture
  // Standard output, compared byte for byte.
  std::string out = "";
  // Fed to dun's standard input.
  std::string in = "";
};

void ExpectErr(const std::string& err, const std::string& expected) {
  // With a trailing '*', only the part before it must match, and err must be a single line: its
  // first newline has to be its last character.
  if (!expected.empty() && expected.back() == '*') {
    const std::string prefix = expected.substr(0, expected.size() - 1);
    EXPECT_EQ(err.substr(0, prefix.size()), prefix) << err;
    // A missing newline makes find return npos, which differs from size() - 1 whenever err is not
    // empty, so the check fails.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line expected: " << err;
  } else {
    EXPECT_EQ(err, expected);
  }
}

// Runs every row in its own temporary folder and checks exit status, standard output, standard
// error and the whole resulting folder.
TEST(DunBinary, InvocationTable) {
  // Every row with exit status 2 expects this line after its own message.
  const std::string kUsage = "Try 'dun --help' for more information.\n";
  const Case cases[] = {
      // Compressing: outputs beside their sources, sources kept.
      {{"a.txt"}, 0, "", {{"a.dun", kAbbbbcTxt}}},
      {{"a.txt", "page.html"}, 0, "", {{"a.dun", kAbbbbcTxt}, {"page.dun", k300AHtm}}},
      {{"-v", "a.txt", "page.html"},
       0,
       "a.txt -> a.dun: 6 -> 13 bytes, ratio 216%\n"
       "page.html -> page.dun: 300 -> 16 bytes, ratio 5%\n",
       {{"a.dun", kAbbbbcTxt}, {"page.dun", k300AHtm}}},
      {{"--report", "a.txt"},
       0,
       "--- Compress ---\n\n'a.dun'\nsize:13(<-6)\nratio:216%\n",
       {{"a.dun", kAbbbbcTxt}}},
      {{"-vq", "a.txt"}, 0, "", {{"a.dun", kAbbbbcTxt}}},
      {{"-k", "--keep", "a.txt"}, 0, "", {{"a.dun", kAbbbbcTxt}}},
      {{"--", "-v.txt"}, 0, "", {{"-v.dun", kAbbbbcTxt}}, {{"-v.txt", "ABBBBC"}}},
      {{"-o", "x.bin", "a.txt"}, 0, "", {{"x.bin", kAbbbbcTxt}}},
      {{"-c", "a.txt"}, 0, "", {}, {}, kAbbbbcTxt},
      {{"-o", "-", "a.txt"}, 0, "", {}, {}, kAbbbbcTxt},
      {{"-c", "README"}, 0, "", {}, {}, Hex("05 00 00 09 00 00 00 00 1F 68 65 6C 6C 6F")},
      {{"-"}, 0, "", {}, {}, kAbbbbcNoExt, "ABBBBC"},
      // A filter when no file is named and standard input is no terminal.
      {{}, 0, "", {}, {}, kAbbbbcNoExt, "ABBBBC"},
      {{"-v"},
       0,
       "(stdin) -> (stdout): 6 -> 13 bytes, ratio 216%\n",
       {},
       {},
       kAbbbbcNoExt,
       "ABBBBC"},
      {{"-d"}, 0, "", {}, {}, "ABBBBC", kAbbbbcTxt},
      {{"-tv"}, 0, "(stdin): OK\n", {}, {}, "", kAbbbbcTxt},
      // Compressing refused; the other files go on.
      {{"README"},
       1,
       "dun: README: no extension to store; name the output with -o or use -c\n",
       {}},
      {{"nope.txt", "a.txt"}, 1, "dun: nope.txt: " + kNoFile + "\n", {{"a.dun", kAbbbbcTxt}}},
      {{"-f", "notes.dun"},
       1,
       "dun: notes.dun: the output 'notes.dun' would replace its source; name another with -o\n",
       {}},
      {{"-df", "self.txt"},
       1,
       "dun: self.txt: the output 'self.txt' would replace its source; name another with -o\n",
       {},
       {{"self.txt", k300ATxt}}},
      {{"-o", "./a.txt", "a.txt"},
       1,
       "dun: a.txt: the output './a.txt' would replace its source; name another with -o\n",
       {}},
      {{"-o", "r.dun", "README"},
       0,
       "",
       {{"r.dun", Hex("05 00 00 09 00 00 00 00 1F 68 65 6C 6C 6F")}}},
      {{"-o", "r.dun", "-"}, 0, "", {{"r.dun", kAbbbbcNoExt}}, {}, "", "ABBBBC"},
      {{"a\nb.txt"}, 1, "dun: 'a'$'\\n''b.txt': " + kNoFile + "\n", {}},
      {{"-o", "x\x1b.dun", "a.txt"},
       1,
       "dun: a.txt: 'x'$'\\033''.dun' already exists; not replaced (use -f to replace it)\n",
       {},
       {{"x\x1b.dun", "older"}}},
      {{"-o", "no/such/x.dun", "a.txt"},
       1,
       "dun: a.txt: cannot write 'no/such/x.dun': " + kNoFolder + "\n",
       {}},
      // -f protection.
      {{"a.txt"},
       1,
       "dun: a.txt: 'a.dun' already exists; not replaced (use -f to replace it)\n",
       {},
       {{"a.dun", "older"}}},
      {{"-f", "a.txt"}, 0, "", {{"a.dun", kAbbbbcTxt}}, {{"a.dun", "older"}}},
      {{"-d", "notes.dun"},
       1,
       "dun: notes.dun: 'notes.txt' already exists; not replaced (use -f to replace it)\n",
       {},
       {{"notes.txt", "older"}}},
      // Extracting.
      {{"-d", "notes.dun"}, 0, "", {{"notes.txt", k300A}}},
      {{"-xv", "notes.dun"},
       0,
       "notes.dun -> notes.txt: 16 -> 300 bytes, ratio 5%\n",
       {{"notes.txt", k300A}}},
      {{"-d", "--rep", "notes.dun"},
       0,
       "--- Extract ---\n\n'notes.txt'\nsize:300(<-16)\n",
       {{"notes.txt", k300A}}},
      {{"-d", "UP.Dun"}, 0, "", {{"UP.txt", k300A}}, {{"UP.Dun", k300ATxt}}},
      {{"--decompress", "-o", "back", "notes.dun"}, 0, "", {{"back", k300A}}},
      {{"-dc", "notes.dun", "notes.dun"}, 0, "", {}, {}, k300A + k300A},
      {{"-d", "-"}, 0, "", {}, {}, "ABBBBC", kAbbbbcTxt},
      {{"-d", "junk.dun", "notes.dun"},
       1,
       "dun: junk.dun: not a Dunra file\n",
       {{"notes.txt", k300A}}},
      {{"-d", "evil.dun"}, 1, "dun: evil.dun: unsafe stored extension\n", {}},
      // Only its name marks a compressed file: another name takes -f or -o.
      {{"-d", "packed.bin", "notes.dun"},
       1,
       "dun: packed.bin: name does not end in .dun; skipped (use -f, or -o to name the output)\n",
       {{"notes.txt", k300A}},
       {{"packed.bin", k300ATxt}}},
      {{"-df", "packed.bin"}, 0, "", {{"packed.txt", k300A}}, {{"packed.bin", k300ATxt}}},
      {{"-d", "-o", "out", "packed.bin"}, 0, "", {{"out", k300A}}, {{"packed.bin", k300ATxt}}},
      {{"-dc", "packed.bin"}, 0, "", {}, {{"packed.bin", k300ATxt}}, k300A},
      {{"-df", "page.html"}, 1, "dun: page.html: not a Dunra file\n", {}},
      // Only a regular file or a symlink is ever replaced.
      {{"-o", kDevice, "a.txt"},
       1,
       "dun: a.txt: cannot replace '" + kDevice + "': not a regular file\n",
       {}},
      {{"-f", "-o", kDevice, "a.txt"},
       1,
       "dun: a.txt: cannot replace '" + kDevice + "': not a regular file\n",
       {}},
      {{"-df", "-o", kDevice, "notes.dun"},
       1,
       "dun: notes.dun: cannot replace '" + kDevice + "': not a regular file\n",
       {}},
      {{"-d", "-"}, 1, "dun: (stdin): not a Dunra file\n", {}, {}, "", "12345"},
      // Testing writes nothing.
      {{"-t", "notes.dun", "evil.dun"}, 1, "dun: evil.dun: unsafe stored extension\n", {}},
      {{"-tv", "notes.dun", "-"}, 0, "notes.dun: OK\n(stdin): OK\n", {}, {}, "", kAbbbbcTxt},
      {{"--test", "junk.dun"}, 1, "dun: junk.dun: not a Dunra file\n", {}},
      {{"-tf", "page.html"}, 1, "dun: page.html: not a Dunra file\n", {}},
      {{"-tf", "/proc/self/status"}, 1, "dun: /proc/self/status: not a Dunra file\n", {}},
      // -t refuses what -d would refuse.
      {{"-t", "page.html"},
       1,
       "dun: page.html: name does not end in .dun; skipped (use -f to read it anyway)\n",
       {}},
      {{"-tf", "self.txt"},
       1,
       "dun: self.txt: the output 'self.txt' would replace its source\n",
       {},
       {{"self.txt", k300ATxt}}},
      {{"-t", "notes.dun"}, 0, "", {}, {{"notes.txt", "older"}}},
      // Listing: a row for each sound file, one error line for each other.
      {{"-l", "notes.dun", "junk.dun", "evil.dun", "e.DUN"},
       1,
       "dun: junk.dun: not a Dunra file\n"
       "dun: evil.dun: unsafe stored extension\n",
       {},
       {{"e.DUN", Hex("00 00 00 09 00 00 00 00 1F 00")}},
       "compressed    content  ratio  ext  restored name\n"
       "        16        300     5%  txt  notes.txt\n"
       "        10          0      -  -    e.\n"},
      {{"-l"},
       0,
       "",
       {},
       {},
       "compressed    content  ratio  ext  restored name\n"
       "        13          6   216%  txt  (stdout)\n",
       kAbbbbcTxt},
      {{"-l", "page.html"},
       1,
       "dun: page.html: name does not end in .dun; skipped (use -f to read it anyway)\n",
       {},
       {},
       "compressed    content  ratio  ext  restored name\n"},
      // --rm: a source goes once its output is on disk, never after a failure.
      {{"--rm", "a.txt"}, 0, "", {{"a.dun", kAbbbbcTxt}, {"a.txt", kGone}}},
      {{"-d", "--rm", "notes.dun"}, 0, "", {{"notes.txt", k300A}, {"notes.dun", kGone}}},
      {{"--rm", "-o", "x.bin", "a.txt"}, 0, "", {{"x.bin", kAbbbbcTxt}, {"a.txt", kGone}}},
      {{"--rm", "README", "a.txt"},
       1,
       "dun: README: no extension to store; name the output with -o or use -c\n",
       {{"a.dun", kAbbbbcTxt}, {"a.txt", kGone}}},
      {{"--rm", "a.txt"},
       1,
       "dun: a.txt: 'a.dun' already exists; not replaced (use -f to replace it)\n",
       {},
       {{"a.dun", "older"}}},
      {{"-d", "--rm", "junk.dun", "evil.dun"},
       1,
       "dun: junk.dun: not a Dunra file\ndun: evil.dun: unsafe stored extension\n",
       {}},
      {{"-f", "--rm", "notes.dun"},
       1,
       "dun: notes.dun: the output 'notes.dun' would replace its source; name another with -o\n",
       {}},
      // A level, as scripts pass to other compressors: one format, one level.
      {{"-9", "a.txt"}, 0, "", {{"a.dun", kAbbbbcTxt}}},
      {{"-1d", "notes.dun"}, 0, "", {{"notes.txt", k300A}}},
      // A folder is a folder, whatever else its name would draw.
      {{".", "a.txt"}, 1, "dun: .: Is a directory\n", {{"a.dun", kAbbbbcTxt}}},
      {{"-d", ".."}, 1, "dun: ..: Is a directory\n", {}},
      {{"-t", "."}, 1, "dun: .: Is a directory\n", {}},
      {{"-l", "."},
       1,
       "dun: .: Is a directory\n",
       {},
       {},
       "compressed    content  ratio  ext  restored name\n"},
      // Usage.
      {{"--rm", "-c", "a.txt"},
       2,
       "dun: --rm removes a source file once its output file is on disk; not with standard "
       "input or output\n" +
           kUsage,
       {}},
      {{"--rm", "-"},
       2,
       "dun: --rm removes a source file once its output file is on disk; not with standard "
       "input or output\n" +
           kUsage,
       {}},
      {{"--rm", "-t", "notes.dun"},
       2,
       "dun: --rm removes a source after writing its output; -t and -l write nothing\n" + kUsage,
       {}},
      {{"-z", "a.txt"}, 2, "dun: unknown option '-z'\n" + kUsage, {}},
      {{"--ver"}, 2, "dun: option '--ver' is ambiguous (--verbose, --version)\n" + kUsage, {}},
      {{"-o", "x", "a.txt", "page.html"},
       2,
       "dun: -o names the output of a single input\n" + kUsage,
       {}},
      {{"--version"}, 0, "", {}, {}, "dun (Dunra) 1.0.0\n"},
  };
  for (const Case& c : cases) {
    // Rows that cannot apply on this platform are skipped entirely, not run with other
    // expectations.
    if (!AppliesHere(c.args)) continue;
    // The full command line is attached to every failure, since many rows share their first
    // argument.
    std::string label = "dun";
    for (const std::string& arg : c.args) label += " " + arg;
    SCOPED_TRACE(label);
    // A new temporary folder per row, so no row sees files another row made or removed.
    const TempFolder temp;
    const fs::path scratch = temp.path();
    // dun runs in this subfolder, and only this subfolder is compared afterwards.
    const fs::path folder = scratch / "work";
    fs::create_directory(folder);
    Tree expected = kFixture;
    // A before entry of the same name replaces the fixture's content, as "a.dun" → "older" does
    // for the rows about -f.
    for (const auto& [name, content] : c.before) expected[name] = content;
    // Both fixture and extra files are written before expected is adjusted, so expected still
    // lists exactly what is on disk at this point.
    for (const auto& [name, content] : expected)
      WriteWholeFile(folder / PathFromUtf8(name), content);
    // Changes are applied only to the expectation: kGone erases a name (a source removed by --rm),
    // and any other content adds or replaces an entry.
    for (const auto& [name, content] : c.changes) {
      if (content == kGone) {
        expected.erase(name);
      } else {
        expected[name] = content;
      }
    }

    // The folder is the working directory, and the file names in c.args are relative to it.
    const ProcessResult result = RunDunProcess(folder, scratch, c.args, c.in);
    EXPECT_EQ(result.exit_status, c.exit_status);
    EXPECT_EQ(result.out, c.out);
    ExpectErr(result.err, c.err);
    // The whole folder must match, so an unexpected leftover (a partial output, a removed source)
    // fails the row as surely as a wrong content.
    EXPECT_EQ(ReadTree(folder), expected);
  }
}

// Content of many kinds: empty, one byte, runs of every length around
// the coding's limits, no runs at all, and text.
std::string MixedContent(int i) {
  // The same i always gives the same bytes, so a failure can be repeated.
  std::string content;
  // The state advances by xorshift steps; only its top 8 bits become the byte of each run.
  uint32_t x = 2463534242u + static_cast<uint32_t>(i);
  // i = 0 gives empty content, i = 1 a single byte, otherwise i * 997 modulo 70000, e.g. 4985 for
  // i = 5 and 30907 for i = 31.
  const size_t length = i == 0 ? 0 : i == 1 ? 1 : static_cast<size_t>(i) * 997 % 70000;
  while (content.size() < length) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // i divisible by 3 gives runs of one (little to compress), i % 3 == 1 runs of 1 to 9, i % 3 ==
    // 2 runs of 1 to 300.
    const size_t run = (i % 3 == 0) ? 1 : 1 + x % (i % 3 == 1 ? 9 : 300);
    // The last run is cut to fit, so the content ends at exactly length bytes.
    content.append(std::min(run, length - content.size()), static_cast<char>(x >> 24));
  }
  return content;
}

// Compresses a folder of varied names and contents in one run, extracts the outputs elsewhere in
// another, and expects every file back unchanged.
TEST(DunBinary, RoundTripsAMixedFolderByteForByte) {
  const TempFolder temp;
  const fs::path scratch = temp.path();
  const fs::path sources = scratch / "sources";
  const fs::path packed = scratch / "packed";
  fs::create_directory(sources);
  fs::create_directory(packed);
  // Names: extensions of one to four letters, a final dot, spaces, a
  // leading dash and dot, non-ASCII bytes. Four-letter extensions come
  // back cut to three.
  const std::vector<std::string> stems = {"plain", "with space", "-dash", ".hidden",
                                          "cafÃ©", "a.b",        "name",  "x"};
#ifdef _WIN32
  // Windows drops a name's final dot, and x.DUN and x.dun are one name.
  const std::vector<std::string> exts = {".txt", ".c", ".html", ".bin"};
#else
  const std::vector<std::string> exts = {".txt", ".c", ".html", ".", ".bin", ".DUN"};
#endif
  Tree originals, restored;
  // A leading "--" keeps names such as "-dash2.html" from being read as options.
  std::vector<std::string> args = {"--"};
  // The index is appended to each stem, so all names are distinct even where stem and extension
  // repeat together.
  for (size_t i = 0; i < stems.size() * exts.size(); ++i) {
    const std::string stem = stems[i % stems.size()] + std::to_string(i);
    const std::string ext = exts[i % exts.size()];
    originals[stem + ext] = MixedContent(static_cast<int>(i));
    // substr(0, 4) keeps the dot and at most three letters: "-dash2.html" is expected back as
    // "-dash2.htm", while "." and ".txt" stay as they are.
    restored[stem + ext.substr(0, 4)] = originals[stem + ext];
    WriteWholeFile(sources / PathFromUtf8(stem + ext), originals[stem + ext]);
    args.push_back(stem + ext);
  }
  // One run compresses every source; its outputs appear beside the sources.
  ProcessResult result = RunDunProcess(sources, scratch, args);
  ASSERT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.err, "");

  std::vector<std::string> packed_names = {"-d", "--"};
  // Each name that is not an original is an output; the originals must be unchanged, since sources
  // are kept without --rm.
  for (const auto& [name, content] : ReadTree(sources)) {
    if (originals.count(name)) {
      EXPECT_EQ(content, originals[name]) << "source changed: " << name;
    } else {
      // Outputs are moved to their own folder, so extracting there cannot collide with the
      // originals.
      fs::rename(sources / PathFromUtf8(name), packed / PathFromUtf8(name));
      packed_names.push_back(name);
    }
  }
  // Exactly one output per source, beyond the two leading arguments "-d" and "--".
  ASSERT_EQ(packed_names.size(), 2 + originals.size());
  result = RunDunProcess(packed, scratch, packed_names);
  ASSERT_EQ(result.exit_status, 0) << result.err;
  for (const auto& [name, content] : ReadTree(packed)) {
    // The compressed inputs are kept after extraction; they are skipped unless their name is also
    // one that should have been restored.
    if (name.ends_with(".dun") && !restored.count(name)) continue;
    EXPECT_EQ(restored.count(name), 1u) << "unexpected file " << name;
    EXPECT_EQ(content, restored[name]) << name;
    // Each name checked is erased, so whatever remains was never restored.
    restored.erase(name);
  }
  EXPECT_TRUE(restored.empty()) << restored.size() << " files not restored";

  // The same through standard input and output.
  for (const int i : {0, 5, 31}) {
    const ProcessResult packed_stream =
        RunDunProcess(scratch, scratch, {"-c", "-"}, MixedContent(i));
    ASSERT_EQ(packed_stream.exit_status, 0) << packed_stream.err;
    // The compressed stream is fed straight back in, so it must round-trip without any name to
    // supply an extension.
    const ProcessResult back = RunDunProcess(scratch, scratch, {"-dc", "-"}, packed_stream.out);
    ASSERT_EQ(back.exit_status, 0) << back.err;
    EXPECT_EQ(back.out, MixedContent(i)) << i;
  }
}

// The format's size field cannot describe 2^24 bytes: refused from the
// length alone, before anything is read or written.
TEST(DunBinary, RefusesSourcesBeyondTheFormat) {
  const TempFolder temp;
  const fs::path folder = fs::path(temp.path()) / "work";
  fs::create_directory(folder);
  // An empty file grown by resize_file to 16,777,216 bytes (2^24), filled with zero bytes, one
  // byte past what the size field can hold.
  WriteWholeFile(folder / "big.bin", "");
  fs::resize_file(folder / "big.bin", 16'777'216);
  const ProcessResult result = RunDunProcess(folder, temp.path(), {"big.bin"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, "dun: big.bin: too large for the format\n");
  // Only big.bin remains: no output file, not even an empty or partial one, is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// Another name of the source (a hard link, a path through a linked
// folder, a symlink to it) is the source all the same, even with -f.
TEST(DunBinary, RefusesEveryOtherNameOfTheSource) {
  // Every row places the output's name at args[2], which the expected message quotes.
  struct Case {
    std::vector<std::string> args;
    std::string source;
  };
  const Case cases[] = {
      {{"-f", "-o", "hard.txt", "a.txt"}, "a.txt"},
      {{"-df", "-o", "hard.dun", "n.dun"}, "n.dun"},
      {{"-f", "-o", "hard.txt", "--rm", "a.txt"}, "a.txt"},
#ifndef _WIN32  // symbolic links take a privilege there
      {{"-f", "-o", "here/a.txt", "a.txt"}, "a.txt"},
      {{"-f", "-o", "soft.txt", "a.txt"}, "a.txt"},
      {{"-df", "-o", "here/n.dun", "n.dun"}, "n.dun"},
#endif
  };
  for (const Case& c : cases) {
    std::string label = "dun";
    for (const std::string& arg : c.args) label += " " + arg;
    SCOPED_TRACE(label);
    const TempFolder temp;
    const fs::path folder = fs::path(temp.path()) / "work";
    fs::create_directory(folder);
    WriteWholeFile(folder / "a.txt", "ABBBBC");
    WriteWholeFile(folder / "n.dun", kAbbbbcTxt);
    // Hard links share the file itself, so hard.txt and hard.dun are the sources under other
    // names.
    fs::create_hard_link(folder / "a.txt", folder / "hard.txt");
    fs::create_hard_link(folder / "n.dun", folder / "hard.dun");
#ifndef _WIN32
    // here points to the folder itself, so here/a.txt reaches a.txt through another path.
    fs::create_directory_symlink(".", folder / "here");
    fs::create_symlink("a.txt", folder / "soft.txt");
#endif
    // A snapshot taken after the links are made, so the test demands that nothing at all changes,
    // including the files behind the links.
    const Tree before = ReadTree(folder);
    const ProcessResult result = RunDunProcess(folder, temp.path(), c.args);
    EXPECT_EQ(result.exit_status, 1);
    // -f does not override this refusal; the message names the output exactly as given on the
    // command line.
    ExpectErr(result.err, "dun: " + c.source + ": the output '" + c.args[2] +
                              "' would replace its source; name another with -o\n");
    EXPECT_EQ(ReadTree(folder), before);
  }
}

// Checks that each long option and the level range appear somewhere in the text --help prints to
// standard output.
TEST(DunBinary, HelpShowsEveryOption) {
  const TempFolder temp;
  const ProcessResult result = RunDunProcess(temp.path(), temp.path(), {"--help"});
  EXPECT_EQ(result.exit_status, 0);
  for (const char* option :
       {"--decompress", "--test", "--list", "--force", "--keep", "--stdout", "--output",
        "--verbose", "--report", "--quiet", "--version", "--rm", "-1 ... -9"}) {
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
  }
  EXPECT_EQ(result.err, "");
}

}  // namespace
}  // namespace dunra::cli
