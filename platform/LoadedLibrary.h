#pragma once
// Libraries a command loads only when it needs them (the chart drawing, the workbook readers):
// found beside this library, else on the system's search path.

#include <string>

namespace pv {

// The address of `entry` in library `fileName`; throws DtcError 429 naming `what` when the
// library or its entry point cannot be had. `source` is the error's source.
void* LoadEntryBesideModule(const std::string& fileName, const char* entry, const std::string& what,
                            const std::string& source);

} // namespace pv
