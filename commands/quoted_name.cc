/*
 * Writes file names for one-line messages. A name with no control byte is only wrapped in single
 * quotes. A name holding control bytes is split into quoted runs of plain bytes and $'...'
 * escapes, in the form a shell reads back.
 */
#include "commands/quoted_name.h"

#include <algorithm>

namespace dunra {
namespace {

bool IsControl(char c) {
  // Only bytes below 0x20 and DEL count, so UTF-8 bytes from 0x80 up pass through as plain text.
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

std::string Escaped(unsigned char b) {
  switch (b) {
    case '\a':
      return "\\a";
    case '\b':
      return "\\b";
    case '\t':
      return "\\t";
    case '\n':
      return "\\n";
    case '\v':
      return "\\v";
    case '\f':
      return "\\f";
    case '\r':
      return "\\r";
    default: {
      // Three octal digits, from the top two bits down: ESC (0x1B) gives 0, 3, 3, so \033, and DEL
      // gives \177.
      const char octal[] = {'\\', static_cast<char>('0' + (b >> 6)),
                            static_cast<char>('0' + ((b >> 3) & 7)),
                            static_cast<char>('0' + (b & 7)), '\0'};
      return octal;
    }
  }
}

}  // namespace

std::string QuotedName(const std::string& name) {
  if (std::none_of(name.begin(), name.end(), IsControl)) return "'" + name + "'";
  std::string quoted;
  // A control byte closes any open run before its escape, so "a\nb" becomes 'a'$'\n''b'. A quote
  // inside a run becomes '\''.
  bool in_plain = false;  // inside a '...' part
  for (const char c : name) {
    if (IsControl(c)) {
      if (in_plain) quoted += '\'';
      in_plain = false;
      quoted += "$'" + Escaped(static_cast<unsigned char>(c)) + "'";
      continue;
    }
    if (!in_plain) quoted += '\'';
    in_plain = true;
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  if (in_plain) quoted += '\'';
  return quoted;
}

std::string DisplayedName(const std::string& name) {
  if (std::none_of(name.begin(), name.end(), IsControl)) return name;
  return QuotedName(name);
}

}  // namespace dunra
