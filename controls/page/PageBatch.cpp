#include "controls/page/PageBatch.h"

#include "base/DtcError.h"
#include "base/FileIo.h"
#include "base/FileLock.h"
#include "base/TextUtil.h"
#include "controls/page/PageHost.h"
#include "engine/TemplateFileCache.h"
#include "platform/MessageBoxes.h"
#include "platform/SettingsStore.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <variant>

namespace fs = std::filesystem;

namespace pv::page {

namespace {

[[noreturn]] void fail(const std::string& what) { throw DtcError(ErrInvalidArgument, what, "page"); }

// Pages written at once. Each write waits until its bytes are on disk, which costs the disk's
// time rather than the processor's; several waiting together let the file system flush them
// together.
constexpr size_t WritesInFlight = 4;
// Rendered pages waiting for a writer, at most: beyond that the renderers wait.
constexpr size_t QueuedWrites = 64;

// The pages in a folder, in name order, those of its subfolders too when `recursive`.
std::vector<std::string> pagesIn(const std::string& folder, bool recursive) {
    std::vector<std::string> pages;
    std::error_code ec;
    auto take = [&](const fs::directory_entry& entry) {
        std::error_code fileEc;
        if (IsPageFileName(entry.path().filename().string()) && entry.is_regular_file(fileEc))
            pages.push_back(entry.path().string());
    };
    if (recursive) {
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) take(*it);
    } else {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) take(*it);
    }
    if (ec) fail("Cannot read the folder \"" + folder + "\": " + ec.message());
    std::sort(pages.begin(), pages.end());
    return pages;
}

// Records the message boxes a page's controls show, answering as nobody were there, so that
// they are reported with the page instead of among the lines of other pages.
class PageMessages : public MessageBoxes {
public:
    MsgAnswer show(const std::string& title, const std::string& text, MsgIcon, MsgButtons buttons) override {
        shown.push_back(title.empty() ? text : title + ": " + text);
        return FirstAnswer(buttons);
    }
    std::vector<std::string> shown;
};

// A failure as a single render reports it: the page is named, once.
PageFailure failureOf(const std::string& page, const std::string& description, int number,
                      const std::string& source) {
    bool named = description.starts_with(page) && description.size() > page.size() &&
                 (description[page.size()] == ',' || description[page.size()] == ':');
    return {page, named ? description : page + ": " + description, number, source, {}};
}

struct Rendered {
    std::string page, text;
    // Held from before the page is read until it is written, as a single render holds it.
    std::optional<FileLock> lock;
    PageImages images;
    MendedPage mended;  // its controls written anew in the page's set
};

// The page regenerated in memory, or why it cannot be.
std::variant<Rendered, PageFailure> renderOne(const std::string& page, PageMessages& messages) {
    messages.shown.clear();
    std::optional<PageFailure> failure;
    try {
        FileLock lock(page, "page");
        PageHost host(page);
        host.renderAll();
        return Rendered{page, host.text(), std::move(lock), host.images(),
                        {page, host.declaration().charset, host.mended()}};
    } catch (const DtcError& e) {
        failure = failureOf(page, e.description(), e.number(), e.source());
    } catch (const std::exception& e) {
        failure = failureOf(page, e.what(), ErrInvalidArgument, "page");
    }
    failure->messages = std::move(messages.shown);
    return std::move(*failure);
}

std::optional<PageFailure> writeOne(const Rendered& rendered) {
    try {
        // As PageHost::save writes it: pictures first, once the page may be written, then the page
        // whole or not at all, on disk before it takes the page's place.
        RequireWritableDocument(rendered.page, "page");
        rendered.images.write(rendered.page, true);
        WriteFileAtomically(rendered.page, rendered.text, "page", Durability::Flushed, Replacing::Document);
    } catch (const DtcError& e) {
        return failureOf(rendered.page, e.description(), e.number(), e.source());
    } catch (const std::exception& e) {
        return failureOf(rendered.page, e.what(), ErrInvalidArgument, "page");
    }
    return std::nullopt;
}

// Puts a service in front for the length of a run and the previous one back after it.
class InstalledSettings {
public:
    explicit InstalledSettings(std::shared_ptr<SettingsStore> store) : previous_(setSettingsStore(std::move(store))) {}
    ~InstalledSettings() { setSettingsStore(previous_); }
    InstalledSettings(const InstalledSettings&) = delete;
    InstalledSettings& operator=(const InstalledSettings&) = delete;

private:
    std::shared_ptr<SettingsStore> previous_;
};

} // namespace

bool IsPageFileName(const std::string& name) {
    std::string lower = AsciiLower(name);
    return lower.ends_with(".html") || lower.ends_with(".htm");
}

std::vector<std::string> CollectPages(const std::vector<std::string>& arguments, bool recursive) {
    std::vector<std::string> pages;
    std::set<std::string> seen;
    auto add = [&](const std::string& page) {
        std::error_code ec;
        std::string key = fs::absolute(page, ec).lexically_normal().string();
        if (seen.insert(ec ? page : key).second) pages.push_back(page);
    };
    for (const std::string& argument : arguments) {
        std::error_code ec;
        fs::file_status status = fs::status(argument, ec);
        if (fs::is_directory(status)) {
            if (!recursive) fail("\"" + argument + "\" is a folder (--recursive renders the pages in it)");
            for (const std::string& page : pagesIn(argument, recursive)) add(page);
        } else if (fs::exists(status)) {
            add(argument);
        } else {
            fail("No page or folder \"" + argument + "\"");
        }
    }
    return pages;
}

RenderSummary RenderPages(const std::vector<std::string>& pages, const RenderOptions& options) {
    RenderSummary summary;
    if (pages.empty()) {
        if (options.progress) options.progress(0, 0);
        return summary;
    }
    // Every control of every page asks for the same few settings and template sections: each is
    // read once for the run, and the threads share them.
    InstalledSettings settings(std::make_shared<CachedSettings>(currentSettingsStore()));
    TemplateFileCache templates;

    unsigned jobs = options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    jobs = static_cast<unsigned>(std::min<size_t>(jobs, pages.size()));
    unsigned writers = static_cast<unsigned>(std::min<size_t>(WritesInFlight, pages.size()));

    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable reported, queued, room;  // for this thread, the writers, the renderers
    std::deque<Rendered> toWrite;
    unsigned rendering = jobs;
    std::deque<PageFailure> failures;  // not yet reported
    size_t done = 0, failed = 0;
    std::vector<MendedPage> mended;

    // Under the lock.
    auto finish = [&](std::optional<PageFailure> failure) {
        ++done;
        if (failure) {
            ++failed;
            failures.push_back(std::move(*failure));
        }
        if (failure || done == pages.size()) reported.notify_one();
    };

    auto render = [&] {
        auto messages = std::make_shared<PageMessages>();
        auto previous = setThreadMessageBoxes(messages);
        for (size_t i; (i = next.fetch_add(1)) < pages.size();) {
            auto result = renderOne(pages[i], *messages);
            std::unique_lock lock(mutex);
            if (auto* failure = std::get_if<PageFailure>(&result)) {
                finish(std::move(*failure));
                continue;
            }
            room.wait(lock, [&] { return toWrite.size() < QueuedWrites; });
            toWrite.push_back(std::get<Rendered>(std::move(result)));
            queued.notify_one();
        }
        setThreadMessageBoxes(previous);
        std::lock_guard lock(mutex);
        if (--rendering == 0) queued.notify_all();
    };

    auto write = [&] {
        for (;;) {
            Rendered rendered;
            {
                std::unique_lock lock(mutex);
                queued.wait(lock, [&] { return !toWrite.empty() || rendering == 0; });
                if (toWrite.empty()) return;
                rendered = std::move(toWrite.front());
                toWrite.pop_front();
                room.notify_one();
            }
            std::optional<PageFailure> failure = writeOne(rendered);
            rendered.lock.reset();
            std::lock_guard lock(mutex);
            if (!failure && !rendered.mended.controls.empty()) mended.push_back(std::move(rendered.mended));
            finish(std::move(failure));
        }
    };

    std::vector<std::thread> threads;
    threads.reserve(jobs + writers);
    // However this ends, no thread is left running: pages not yet begun are given up, those
    // begun are finished.
    struct Joined {
        std::vector<std::thread>& threads;
        std::atomic<size_t>& next;
        size_t end;
        ~Joined() {
            next = end;
            for (std::thread& thread : threads)
                if (thread.joinable()) thread.join();
        }
    } joined{threads, next, pages.size()};
    // Fewer threads than asked for share the pages; none at all is an error.
    auto start = [&](unsigned count, const std::function<void()>& body) {
        unsigned started = 0;
        try {
            for (; started < count; ++started) threads.emplace_back(body);
        } catch (const std::system_error&) {
            if (started == 0) throw;
        }
        return started;
    };
    start(writers, write);
    unsigned renderers = 0;
    try {
        renderers = start(jobs, render);
    } catch (...) {
        std::lock_guard lock(mutex);
        rendering = 0;
        queued.notify_all();
        throw;
    }
    {
        std::lock_guard lock(mutex);
        rendering -= jobs - renderers;
        if (rendering == 0) queued.notify_all();
    }

    // This thread reports: failures as they come, progress at its pace.
    auto lastProgress = std::chrono::steady_clock::now();
    size_t shownDone = 0;
    for (bool finished = false; !finished;) {
        std::deque<PageFailure> report;
        size_t nowDone;
        {
            std::unique_lock lock(mutex);
            reported.wait_for(lock, options.progressInterval,
                             [&] { return !failures.empty() || done == pages.size(); });
            report.swap(failures);
            nowDone = done;
            finished = done == pages.size();
        }
        if (options.failed)
            for (const PageFailure& failure : report) options.failed(failure);
        auto now = std::chrono::steady_clock::now();
        if (options.progress && nowDone != shownDone && (finished || now - lastProgress >= options.progressInterval)) {
            options.progress(nowDone, pages.size());
            shownDone = nowDone;
            lastProgress = now;
        }
    }
    summary.failed = failed;
    summary.rendered = pages.size() - failed;
    std::sort(mended.begin(), mended.end(), [](const MendedPage& a, const MendedPage& b) { return a.page < b.page; });
    summary.mended = std::move(mended);
    return summary;
}

} // namespace pv::page
