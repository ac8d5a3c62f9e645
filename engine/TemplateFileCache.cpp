#include "engine/TemplateFileCache.h"

#include "base/FileIo.h"
#include "engine/IniModule.h"

#include <atomic>
#include <sys/stat.h>

namespace pv {

namespace {
std::atomic<TemplateFileCache*> inUse{nullptr};
} // namespace

TemplateFileCache::TemplateFileCache() { inUse.store(this); }

TemplateFileCache::~TemplateFileCache() {
    TemplateFileCache* self = this;
    inUse.compare_exchange_strong(self, nullptr);
}

TemplateFileCache* TemplateFileCache::active() { return inUse.load(std::memory_order_acquire); }

std::string TemplateFileCache::located(const std::string& fileName, const std::function<std::string()>& locate) {
    std::lock_guard lock(mutex_);
    auto it = located_.find(fileName);
    if (it == located_.end()) it = located_.emplace(fileName, locate()).first;
    return it->second;
}

std::shared_ptr<const std::string> TemplateFileCache::text(
    const std::string& path, const std::string& key, const std::function<std::string(const std::string& bytes)>& extract) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;

    std::lock_guard lock(mutex_);
    File& file = files_[path];
    if (file.size != st.st_size || file.modified.tv_sec != st.st_mtim.tv_sec ||
        file.modified.tv_nsec != st.st_mtim.tv_nsec) {
        // Changed since it was read (or never read): every text made from it goes too. A change
        // made while it is being read shows as a newer time at the next look.
        int err = 0;
        std::string bytes;
        if (!TryReadFile(path, bytes, err, IniModule::MaxTemplateFileSize)) {
            files_.erase(path);
            return nullptr;
        }
        file.bytes = std::move(bytes);
        file.texts.clear();
        file.modified = st.st_mtim;
        file.size = st.st_size;
    }
    auto& made = file.texts[key];
    if (!made) made = std::make_shared<const std::string>(extract(file.bytes));
    return made;
}

} // namespace pv
