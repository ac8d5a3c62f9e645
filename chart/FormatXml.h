#pragma once
// Making the engine's documents safe to put into run-time HTML.
//
// The run-time text places a style or content document inside an attribute value or a script
// string, and it is built by template expansion, which would also expand references inside the
// document. So:
//   1. & < > " ' \ CR LF are written as &amp; &lt; &gt; &quot; &#39; &#92; &#13; &#10;
//      (the browser run-time decodes them); every other byte stays as it is;
//   2. every "$(" and "#(" then gets a backslash in front, so that expansion writes it literally,
//      except the background image reference BackgroundImage=&quot;$(BGIMAGE)&quot; of a style
//      document, which the template replaces by the image's address.

#include <string>
#include <string_view>

namespace pv::chart {

std::string FormatXmlForRuntime(std::string_view text);

// Run-time HTML made of a chart's texts (its picture's tag, ALT text, image map and data table),
// written by template expansion as it is: every "$(" and "#(" gets a backslash in front.
std::string InertForTemplates(std::string_view html);

} // namespace pv::chart
