#pragma once
// A workbook value as text, the way the platform turns a value into text when it is joined to
// text: the importer writes cells exactly so.

#include <optional>
#include <string>

namespace pv::workbook {

// Up to 15 significant digits, no trailing zeros, exponent form ("1E+20", "1.5E-07") for very
// large or small numbers: 10, 2.5, and 0.3 for a stored 0.30000000000000004.
std::string NumberText(double value);

// A date serial number (days since 30 December 1899; the fraction is the time of day) as
// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" when it has a time, or "HH:MM:SS" for a time alone.
// Nothing for serials outside the years 100 to 9999.
std::optional<std::string> DateText(double serial);

} // namespace pv::workbook
