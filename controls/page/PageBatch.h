#pragma once
// Regenerating many pages in one run, as a whole site is after its template files change: the
// pages named by files and folders, rendered by a few threads, each written whole or not at all
// as a single render writes it. A page that fails is reported with its reason while the others
// are still rendered.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace pv::page {

// Whether a file name is that of an HTML page (".htm" or ".html", in any case).
bool IsPageFileName(const std::string& name);

// The pages named by `arguments`, in their order: a file as it is named, a folder as the pages in
// it in name order (and in its subfolders when `recursive`). A page named twice is listed once.
// A folder without `recursive`, a name that is neither file nor folder and a folder that cannot
// be read are a DtcError naming it.
std::vector<std::string> CollectPages(const std::vector<std::string>& arguments, bool recursive);

struct PageFailure {
    std::string page;
    // What went wrong, naming the page (and the line, for a damaged span), as a single render
    // reports it; then the number and source of the error.
    std::string description;
    int number = 0;
    std::string source;
    // What the page's controls showed the author while failing (an error box's text).
    std::vector<std::string> messages;
};

struct RenderOptions {
    // Threads rendering pages; 0 for one per core.
    unsigned jobs = 0;
    // Called on the calling thread with the pages finished so far, at most once per
    // `progressInterval` and once when all are finished.
    std::function<void(size_t done, size_t total)> progress;
    // Called on the calling thread for each page that failed, soon after it failed.
    std::function<void(const PageFailure&)> failed;
    std::chrono::milliseconds progressInterval{100};
};

// A page some of whose controls held text in another set than the page's (as an earlier version
// wrote windows-1252 into UTF-8 pages), written in the page's now.
struct MendedPage {
    std::string page, charset;
    std::vector<std::string> controls;
};

struct RenderSummary {
    size_t rendered = 0, failed = 0;
    std::vector<MendedPage> mended;  // in the order of their names
};

// Reads, regenerates and writes every page (PageHost::renderAll, then save over the page), each
// under its lock from before it is read until it is written, as a single render. Settings
// and template files are read once for the run (a template file again when it changes), so they
// are safe to share among the threads; the services in use must not be replaced meanwhile.
RenderSummary RenderPages(const std::vector<std::string>& pages, const RenderOptions& options = {});

} // namespace pv::page
