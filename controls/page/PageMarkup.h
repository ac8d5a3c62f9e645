#pragma once
// How a control lives inside an HTML page: a span of a start marker, the control's run-time text
// and an end marker.
//
//   <!--plotvane:control class="button" id="Button1" width="100" height="30" props="50565042..."-->
//   ...run-time text...
//   <!--plotvane:end id="Button1"-->
//
// "props" is the control's property store in its byte form, in upper-case hexadecimal, so every
// byte of every value survives (control characters, line breaks, quotes, "--", bytes above 127).
// Everything outside the spans is the page's own text and is never changed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pv::page {

struct Span {
    std::string className, id;
    int width = 0, height = 0;
    std::string properties;  // the property store's bytes
    size_t begin = 0, end = 0;  // the whole span, markers included, as byte offsets
    size_t textBegin = 0, textEnd = 0;  // the run-time text between the markers
    int line = 0;                       // of the start marker, from 1
};

// Finds every span; a damaged span is a DtcError naming the page and the line. A span is damaged
// when its markers are incomplete, its name is no control name (ControlClasses.h) or is another span's,
// its class is unknown, its width or height is not 1 to 32767 written without leading zeros, or
// its property data is not a property store's bytes. Every command that reads a page reads it
// through here, so all of them refuse a damaged page alike.
std::vector<Span> FindSpans(std::string_view page, const std::string& pageName);

std::string StartMarker(const Span& span);
std::string EndMarker(const std::string& id);


} // namespace pv::page
