// File names in one-line messages. A name holding a newline or another
// control byte would break the line or the terminal, so such a name is
// written as a shell reads it back: 'a'$'\n''b'.
#ifndef DUNRA_COMMANDS_QUOTED_NAME_H_
#define DUNRA_COMMANDS_QUOTED_NAME_H_

#include <string>

namespace dunra {

// name in single quotes, its control bytes written out as $'\n'.
std::string QuotedName(const std::string& name);

// name as it is, unless it holds a control byte: then QuotedName.
std::string DisplayedName(const std::string& name);

}  // namespace dunra

#endif  // DUNRA_COMMANDS_QUOTED_NAME_H_
