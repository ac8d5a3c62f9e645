#pragma once
// Text between the terminal and the pages. A terminal speaks its locale's character set (UTF-8
// nearly everywhere); pages keep windows-1252 bytes, with numeric character references ("&#26481;")
// for the characters the code page lacks. Terminals of other character sets pass bytes as they are.

#include <string>
#include <string_view>

namespace pv::cli {

// Whether the locale's character set (LC_ALL, LC_CTYPE, LANG) is UTF-8.
bool TerminalIsUtf8();

// A value typed on the command line, for a page: UTF-8 sequences become the code page's bytes or
// references; bytes that are no UTF-8 are kept as they are.
std::string FromTerminal(std::string_view text);

// A document read from a file or standard input: converted as FromTerminal when it is valid UTF-8 throughout, and
// kept as it is otherwise (what `import text` and `import sheet` print is windows-1252).
std::string FromTerminalInput(std::string_view text);

// Stored text for a person to read: the code page's characters and the references' characters in
// the terminal's UTF-8.
std::string ToTerminal(std::string_view text);

} // namespace pv::cli
