#pragma once
// The controls a page can hold, made by class name with a site of the page, and the span a
// control saves itself into.

#include "base/Charsets.h"
#include "controls/DesignTimeControl.h"
#include "controls/page/ChartImages.h"
#include "controls/page/ControlClasses.h"
#include "controls/page/PageMarkup.h"
#include "controls/page/PageSite.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pv::page {

struct LoadedControl {
    std::string className;
    std::shared_ptr<PageSite> site;
    std::unique_ptr<DesignTimeControl> control;
};

// A control of the class, not yet initialised or read; `taken` tells which names other controls have.
LoadedControl MakeControl(const std::string& className, const std::string& id, int width, int height,
                          std::function<bool(const std::string&)> taken, bool designMode = false);

// Throws DtcError naming the file and the folders searched when the control's template file
// cannot be found: the control would make only the missing-file comment.
void RequireTemplateFile(const LoadedControl& loaded);

// Throws DtcError ErrNoSuchProperty, listing the control's keys, for a key its template does not
// define: such a value would be written once and lost at the next read.
void RequireDefinedKeys(const LoadedControl& loaded, const std::vector<std::string>& keys);
// The values a key may take when its template lists them: the choices of its customizer entry
// (section ADVANCED_SPEC, "KEY_SPEC Caption,CHOICE,CHOICE"), or the entries of the list the
// section PROPERTY names after the key's plural ("ACTIONS" for "ACTION"). None: any value.
std::vector<std::string> ListedValues(const LoadedControl& loaded, const std::string& key);
// Throws DtcError ErrInvalidPropertyValue, naming the values there are, for a value not listed.
void RequireListedValues(const LoadedControl& loaded, const std::vector<std::pair<std::string, std::string>>& values);
// Throws DtcError ErrInvalidPropertyValue for a chart's connection ("DBHTMLCONNECTION") that a
// query would refuse (platform/Database.h): one carrying a password or pointing the database
// library at files is refused as it is given, not only when the page is next made.
void RequireUsableConnections(const LoadedControl& loaded, const std::vector<std::pair<std::string, std::string>>& values);

// The control of a span found by FindSpans (which refuses damaged spans), its properties read.
LoadedControl LoadSpan(const Span& span, const std::string& pagePath, std::function<bool(const std::string&)> taken,
                       bool designMode = false);

// Saves the control's properties into its site and makes its run-time text; the whole span with
// its markers, in the page's character set (PageCharset.h). A chart shown as a picture draws it
// into `images` first (ChartImages.h). Throws DtcError when the control's template file cannot be
// found or the control reports a failure (it shows the author a message).
std::string RegenerateSpan(LoadedControl& loaded, PageImages& images, const std::string& charset = Windows1252Charset);

} // namespace pv::page
