/*
 * Reads, edits and writes registry export text while keeping every line it does not change. Parse
 * checks each line against the export grammar and stores keys in file order, each with its values
 * as the raw text after '=' and with the comment lines inside that key. Format writes them back
 * with LF line ends. Keys and values match by ASCII-folded comparison, so an edit finds an entry
 * however it is spelled and leaves the first spelling in place. Edits go through Ensure, which
 * also creates missing ancestors below the hive, and through SetRaw; SetString first turns text
 * into quoted or hex(1) data.
 */
#include "reg_export/reg_file.h"

#include <algorithm>
#include <cstdint>

namespace dunra {
namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Lengths must match first; then only A to Z are folded, so non-ASCII letters that differ in case
// stay distinct.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Trimming CR here lets CR LF files split on LF alone.
std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

// A final "\n" adds no empty last line, and empty text gives no lines: "a\nb\n" gives {"a", "b"}.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Only backslash and double quote get a backslash, the two escapes that TakeQuoted reads back.
std::string Quote(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

// Reads a quoted string at the start of s; returns its decoded text and
// leaves s after the closing quote. nullopt when it does not close.
std::optional<std::string> TakeQuoted(std::string_view& s) {
  if (s.empty() || s.front() != '"') return std::nullopt;
  std::string text;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i] == '"') {
      s.remove_prefix(i + 1);
      return text;
    }
    // Only \\ and \" are written; another escaped character stands for itself.
    if (s[i] == '\\' && i + 1 < s.size()) ++i;
    text += s[i];
  }
  // A backslash as the very last character is kept as itself, and the loop then ends without a
  // closing quote.
  return std::nullopt;
}

// "01,ab,ff" (possibly empty).
bool IsHexList(std::string_view list) {
  if (list.empty()) return true;
  while (true) {
    // Every byte needs exactly two hex digits, so "1,2" fails, and so does a trailing comma,
    // because the empty remainder is shorter than two.
    if (list.size() < 2 || !IsHexDigit(list[0]) || !IsHexDigit(list[1])) return false;
    list.remove_prefix(2);
    if (list.empty()) return true;
    if (list.front() != ',') return false;
    list.remove_prefix(1);
  }
}

// One to eight hex digits, so "dword:" alone and the nine digits of 123456789 are both refused.
bool IsDword(std::string_view digits) {
  return !digits.empty() && digits.size() <= 8 &&
         std::all_of(digits.begin(), digits.end(), IsHexDigit);
}

// "hex:..." or "hex(7):..." with the continuations already joined.
bool IsHexValue(std::string_view data) {
  if (data.substr(0, 3) != "hex") return false;
  data.remove_prefix(3);
  if (!data.empty() && data.front() == '(') {
    const size_t close = data.find(')');
    // close == 1 is "hex()", with no type digits.
    if (close == std::string_view::npos || close == 1) return false;
    const std::string_view type = data.substr(1, close - 1);
    if (type.size() > 8 || !std::all_of(type.begin(), type.end(), IsHexDigit)) return false;
    data.remove_prefix(close + 1);
  }
  if (data.empty() || data.front() != ':') return false;
  return IsHexList(data.substr(1));
}

// A comma goes before every byte except the first one after the "hex(...):" prefix.
void AppendHexByte(std::string& out, uint8_t byte) {
  static const char kDigits[] = "0123456789abcdef";
  if (!out.empty() && out.back() != ':') out += ',';
  out += kDigits[byte >> 4];
  out += kDigits[byte & 15];
}

// The next code point of UTF-8 text; a byte that starts no valid sequence
// becomes U+FFFD.
uint32_t NextCodePoint(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  // The lead byte alone fixes the length. 0xC0, 0xC1, lone continuation bytes and leads from 0xF5
  // up get 0, which makes the sequence invalid.
  int length = lead < 0x80                   ? 1
               : lead >= 0xC2 && lead < 0xE0 ? 2
               : lead >= 0xE0 && lead < 0xF0 ? 3
               : lead >= 0xF0 && lead < 0xF5 ? 4
                                             : 0;
  if (length == 1) return byte(i++);
  uint32_t cp = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
  bool valid = length != 0 && i + length <= text.size();
  for (int k = 1; valid && k < length; ++k) {
    valid = (byte(i + k) & 0xC0) == 0x80;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Refuses overlong 3- and 4-byte forms, surrogate values and values above U+10FFFF. The 0xC2
  // lower bound already shuts out overlong 2-byte forms.
  valid = valid && !(length == 3 && (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000))) &&
          !(length == 4 && (cp < 0x10000 || cp > 0x10FFFF));
  if (!valid) {
    // Only the lead byte is consumed, so decoding resumes at the very next byte.
    ++i;
    return 0xFFFD;
  }
  i += length;
  return cp;
}

// A string holding line breaks or other control characters cannot stand
// between quotes; the export then spells it as UTF-16LE bytes.
std::string StringData(std::string_view text) {
  // Bytes from 0x80 up count as plain, so non-ASCII UTF-8 stays in quoted form.
  const bool plain = std::none_of(
      text.begin(), text.end(), [](char c) { return static_cast<uint8_t>(c) < 0x20 || c == 0x7F; });
  if (plain) return Quote(text);
  std::string data = "hex(1):";
  const auto unit = [&](uint32_t u) {
    AppendHexByte(data, u & 0xFF);
    AppendHexByte(data, u >> 8);
  };
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = NextCodePoint(text, i);
    // Above the BMP a surrogate pair is written: U+1F600 minus 0x10000 is 0xF600, giving D800+0x3D
    // = D83D and DC00+0x200 = DE00.
    if (cp >= 0x10000) {
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      unit(cp);
    }
  }
  // The data ends with a zero unit, two 00 bytes.
  unit(0);
  return data;
}

// True for an empty path, a leading or trailing backslash, or two adjacent backslashes, each of
// which leaves an empty component.
bool HasEmptyComponent(std::string_view path) {
  return path.empty() || path.front() == '\\' || path.back() == '\\' ||
         path.find("\\\\") != std::string_view::npos;
}

}  // namespace

RegFileParseError::RegFileParseError(int line, const std::string& reason)
    : std::runtime_error("line " + std::to_string(line) + ": " + reason) {}

RegFile RegFile::Parse(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::vector<std::string_view> lines = SplitLines(text);
  RegFile file;
  bool header_seen = false;
  // Points into keys_ and is reset at every key line, because Ensure may grow keys_ and move its
  // elements.
  Key* current = nullptr;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int line_number = static_cast<int>(i) + 1;
    const std::string_view line = TrimRight(lines[i]);
    // Blank lines are skipped anywhere, even before the header, but the first non-blank line must
    // equal the header exactly.
    if (line.empty()) continue;
    if (!header_seen) {
      if (line != kRegFileHeader) {
        throw RegFileParseError(line_number, "not a registry export");
      }
      header_seen = true;
      continue;
    }
    if (line.front() == ';') {
      // Comments before any key are written right after the header. Later ones become comment
      // values of their key, so their place among that key's values is kept.
      if (current == nullptr) {
        file.leading_comments_.emplace_back(line);
      } else {
        current->values.push_back(Value{"", std::string(line), true});
      }
      continue;
    }
    if (line.front() == '[') {
      if (line.back() != ']') throw RegFileParseError(line_number, "unclosed key");
      const std::string_view path = line.substr(1, line.size() - 2);
      if (!path.empty() && path.front() == '-') {
        throw RegFileParseError(line_number, "key deletion");
      }
      if (HasEmptyComponent(path)) throw RegFileParseError(line_number, "bad key path");
      // kEnd keeps the file's order by appending new keys and unlisted ancestors. A repeated key
      // header reopens the earlier key, so its values merge into that key.
      current = &file.Ensure(path, NewKeyPlace::kEnd);
      continue;
    }
    if (current == nullptr) throw RegFileParseError(line_number, "value outside a key");
    std::string_view rest = line;
    std::string name;
    if (rest.front() == '@') {
      rest.remove_prefix(1);
    } else if (std::optional<std::string> quoted = TakeQuoted(rest)) {
      name = std::move(*quoted);
    } else {
      throw RegFileParseError(line_number, "bad value name");
    }
    if (rest.empty() || rest.front() != '=') {
      throw RegFileParseError(line_number, "missing '='");
    }
    rest.remove_prefix(1);
    // raw keeps the continuation lines for writing back. joined drops each trailing backslash and
    // the next line's indentation so the data is checked in one piece: "hex:01,\" then "  02"
    // gives "hex:01,02".
    std::string raw(rest);
    std::string joined(rest);
    // Quoted data does not continue; a trailing backslash there leaves the string unclosed, and it
    // is refused below.
    while (!joined.empty() && joined.back() == '\\' && !joined.starts_with('"')) {
      // Running out of lines reports the line where the value started.
      if (++i == lines.size()) throw RegFileParseError(line_number, "unfinished value");
      const std::string_view next = TrimRight(lines[i]);
      raw += '\n';
      raw += next;
      joined.pop_back();
      joined += TrimLeft(next);
    }
    std::string_view data = joined;
    bool valid;
    if (data.starts_with('"')) {
      // The closing quote must end the data.
      valid = TakeQuoted(data) && data.empty();
    } else if (data.starts_with("dword:")) {
      valid = IsDword(data.substr(6));
    } else if (data == "-") {
      throw RegFileParseError(line_number, "value deletion");
    } else {
      valid = IsHexValue(data);
    }
    if (!valid) throw RegFileParseError(line_number, "bad value data");
    // A repeated name in one key overwrites the earlier value in place.
    file.SetRaw(*current, name, std::move(raw));
  }
  if (!header_seen) throw RegFileParseError(1, "not a registry export");
  return file;
}

std::string RegFile::Format() const {
  std::string text(kRegFileHeader);
  text += "\n\n";
  for (const std::string& comment : leading_comments_) text += comment + "\n";
  if (!leading_comments_.empty()) text += '\n';
  for (const Key& key : keys_) {
    text += '[';
    text += key.path;
    text += "]\n";
    for (const Value& value : key.values) {
      if (value.is_comment) {
        text += value.raw_data + "\n";
        continue;
      }
      // An empty name is written as '@', so SetString with name "" sets the default value.
      text += value.name.empty() ? std::string("@") : Quote(value.name);
      text += '=';
      text += value.raw_data;
      text += '\n';
    }
    text += '\n';
  }
  return text;
}

// Splits at every backslash without special cases: "A\b" gives {"a", "b"}, and an empty path gives
// one empty component, so the result is never empty. At npos, substr takes the rest of the path.
RegFile::KeyId RegFile::IdOf(std::string_view path) {
  KeyId id;
  size_t start = 0;
  while (true) {
    const size_t end = path.find('\\', start);
    std::string part(path.substr(start, end - start));
    std::transform(part.begin(), part.end(), part.begin(), LowerAscii);
    id.push_back(std::move(part));
    if (end == std::string_view::npos) return id;
    start = end + 1;
  }
}

const RegFile::Key* RegFile::Find(std::string_view path) const {
  const KeyId id = IdOf(path);
  for (const Key& key : keys_) {
    if (key.id == id) return &key;
  }
  return nullptr;
}

// Just before the first later sibling (in name order) within the parent's
// run of keys, else at that run's end: a fresh file comes out in tree
// order, and keys already there keep theirs.
size_t RegFile::PlaceAmongSiblings(const KeyId& id) const {
  // For a hive-level id the parent is empty, and every key counts as within it.
  const KeyId parent(id.begin(), id.end() - 1);
  const auto within_parent = [&](const Key& key) {
    return key.id.size() > parent.size() &&
           std::equal(parent.begin(), parent.end(), key.id.begin());
  };
  size_t i = 0;
  while (i < keys_.size() && keys_[i].id != parent && !within_parent(keys_[i])) ++i;
  if (i < keys_.size() && keys_[i].id == parent) ++i;
  for (; i < keys_.size() && within_parent(keys_[i]); ++i) {
    // Only same-depth keys are compared, so keys below earlier siblings are passed over. With A,
    // A\b, A\b\x and A\d, adding A\c skips A, passes A\b and A\b\x, and stops at A\d, index 3.
    if (keys_[i].id.size() == id.size() && keys_[i].id > id) break;
  }
  // With neither the parent nor anything below it present, i is keys_.size() and the key is
  // appended.
  return i;
}

// The returned reference points into keys_ and holds only until the next insertion.
RegFile::Key& RegFile::EnsureOne(std::string_view path, NewKeyPlace place) {
  KeyId id = IdOf(path);
  for (Key& key : keys_) {
    if (key.id == id) return key;
  }
  const size_t at = place == NewKeyPlace::kEnd ? keys_.size() : PlaceAmongSiblings(id);
  return *keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(at),
                       Key{std::move(id), std::string(path), {}});
}

RegFile::Key& RegFile::Ensure(std::string_view path, NewKeyPlace place) {
  // Every key below the hive is listed, as an export lists them; the hive
  // itself only when it was listed.
  size_t end = path.find('\\');
  // Starting past the second backslash, "H\a\b\c" ensures "H\a", then "H\a\b". A path with at most
  // one backslash ensures only itself.
  if (end != std::string_view::npos) end = path.find('\\', end + 1);
  while (end != std::string_view::npos) {
    EnsureOne(path.substr(0, end), place);
    end = path.find('\\', end + 1);
  }
  // The key itself comes last, so ancestor insertions cannot invalidate the reference returned.
  return EnsureOne(path, place);
}

bool RegFile::HasKey(std::string_view path) const { return Find(path) != nullptr; }

void RegFile::CreateKey(std::string_view path) { Ensure(path, NewKeyPlace::kAmongSiblings); }

void RegFile::SetRaw(Key& key, std::string_view name, std::string raw_data) {
  for (Value& value : key.values) {
    // Comment entries are skipped. A match keeps its name spelling and position, and only its data
    // is replaced.
    if (!value.is_comment && SameName(value.name, name)) {
      value.raw_data = std::move(raw_data);
      return;
    }
  }
  // The default value leads, as in an export.
  const auto where = name.empty() ? key.values.begin() : key.values.end();
  // Inserting at begin also puts a new default value ahead of the key's comment lines.
  key.values.insert(where, Value{std::string(name), std::move(raw_data)});
}

void RegFile::SetString(std::string_view key, std::string_view name, std::string_view data) {
  // New keys go among their siblings rather than at the end.
  SetRaw(Ensure(key, NewKeyPlace::kAmongSiblings), name, StringData(data));
}

std::vector<std::string> RegFile::KeyPaths() const {
  std::vector<std::string> paths;
  for (const Key& key : keys_) paths.push_back(key.path);
  return paths;
}

std::vector<std::string> RegFile::ValueNames(std::string_view key) const {
  std::vector<std::string> names;
  // An absent key gives an empty list, just as a key without values does.
  if (const Key* found = Find(key)) {
    for (const Value& value : found->values) {
      if (!value.is_comment) names.push_back(value.name);
    }
  }
  return names;
}

std::optional<std::string> RegFile::GetString(std::string_view key, std::string_view name) const {
  const Key* found = Find(key);
  if (found == nullptr) return std::nullopt;
  for (const Value& value : found->values) {
    if (value.is_comment || !SameName(value.name, name)) continue;
    std::string_view data = value.raw_data;
    // Only quoted data decodes; dword, hex or hex(1) data gives nullopt. The first matching name
    // decides.
    return TakeQuoted(data);
  }
  return std::nullopt;
}

}  // namespace dunra
