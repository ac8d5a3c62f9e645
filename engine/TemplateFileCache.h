#pragma once
// Template files kept in memory for a run that regenerates many controls, such as a whole site
// rendered at once: each file name is located once, and each section is read from its file once
// while the file keeps its modification time and size, whichever thread asks. Without a cache in
// use, every control looks for its file in every folder and reads it several times.

#include <cstddef>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace pv {

class TemplateFileCache {
public:
    // Becomes the cache in use until it ends. Made and ended while no other thread runs
    // templates; one at a time.
    TemplateFileCache();
    ~TemplateFileCache();
    TemplateFileCache(const TemplateFileCache&) = delete;
    TemplateFileCache& operator=(const TemplateFileCache&) = delete;

    // The cache in use, or null.
    static TemplateFileCache* active();

    // Where the template file `fileName` is (empty when nowhere): `locate` finds it the first time.
    std::string located(const std::string& fileName, const std::function<std::string()>& locate);
    // The text `extract` makes from the bytes of the file at `path`, remembered under `key` until
    // the file changes. Null when the file cannot be looked at: the caller reads it itself and
    // reports why it cannot.
    std::shared_ptr<const std::string> text(const std::string& path, const std::string& key,
                                            const std::function<std::string(const std::string& bytes)>& extract);

private:
    struct File {
        timespec modified{};
        long long size = -1;
        std::string bytes;
        std::map<std::string, std::shared_ptr<const std::string>> texts;
    };

    std::mutex mutex_;
    std::map<std::string, std::string> located_;
    std::map<std::string, File> files_;
};

} // namespace pv
