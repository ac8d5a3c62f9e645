#pragma once
// The folder of the loaded object that holds the library's code, where its data files lie.

#include <string>

namespace pv {

// Ends with "/"; empty when it cannot be told. The shared library's own folder; in a program
// that links the library's code in (the command), the library's folder of the tree the program
// is installed or built in.
std::string ModuleFolder();

} // namespace pv
