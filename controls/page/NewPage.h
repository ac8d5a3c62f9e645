#pragma once
// The page a new file starts as: HTML5 in UTF-8 with the language of its text, a viewport for
// phones, a small stylesheet that reads well in light and dark, the chart run-time's script tag,
// and the title as heading inside the page's <main>, where controls go.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pv::page {

// The page for a file at `path`, titled `title` (system text, escaped for the markup), or when
// that is empty by the file's name up to its first dot; its language `language`, or when that is
// empty the one of the user's locale (DefaultPageLanguage).
std::string NewPageText(const std::string& path, const std::string& title = {}, const std::string& language = {});

// Whether the text is a language tag as pages name their language: "en", "de-CH", "zh-Hant-TW".
bool IsLanguageTag(std::string_view tag);
// The language of the user's locale (LC_ALL, LC_MESSAGES, LANG) as a tag, "en" when it names none.
std::string DefaultPageLanguage();

// Where a control is put into a page: before the closing tag of its last <main> when it has one,
// else before its closing body tag, else at its end.
size_t ControlInsertionPoint(std::string_view page);
// The same for a page kept in pieces (its text between controls): the piece and the place in it.
std::pair<size_t, size_t> ControlInsertionPoint(const std::vector<std::string>& pieces);

} // namespace pv::page
