#pragma once
// The chart run-time's files beside a page: a page's charts and buttons load "plotvane.js" from
// a folder named by a relative address (RUNTIMEPATH, "plotvane" unless the author chose another),
// as the site wizard lays a site out.

#include <string>
#include <vector>

namespace pv::page {

// The folders, relative to the page, that the page's script tags load the run-time from; addresses
// that are no plain relative path (another site, the site's root, "..") are left to the author.
std::vector<std::string> RuntimeFoldersOf(const std::string& pageText);

// Copies the installation's run-time files into `folder`, made when missing: every file when
// `replace`, else those missing. Gives the paths written; nothing when the installation has no
// run-time folder.
std::vector<std::string> PlaceRuntime(const std::string& folder, bool replace);

// PlaceRuntime for each folder the page's script tags name, beside the page at `pagePath`,
// without replacing what is there.
std::vector<std::string> PlaceRuntimeBeside(const std::string& pagePath, const std::string& pageText);

} // namespace pv::page
