#include "engine/job/open_files.h"

#include <map>
#include <memory>
#include <utility>

#include "common/basics/sync.h"
#include "engine/util/text.h"

namespace qov {
namespace {

constexpr size_t kMaxOpenFiles = 100;

struct OpenFiles {
    Mutex mutex;
    std::map<std::string, FileUse> uses;
};

// Never destroyed: workers may still run while the process ends.
OpenFiles& Table() {
    static OpenFiles& table = *std::make_unique<OpenFiles>().release();
    return table;
}

}  // namespace

OpenFileClaim::OpenFileClaim(OpenFileClaim&& other) noexcept
    : key_(std::exchange(other.key_, {})), rival_(other.rival_) {}

OpenFileClaim& OpenFileClaim::operator=(OpenFileClaim&& other) noexcept {
    FTOpenFileRemove();
    key_ = std::exchange(other.key_, {});
    rival_ = other.rival_;
    return *this;
}

OpenFileClaim OpenFileClaim::FTOpenFileAdd(std::string_view path, FileUse use) {
    std::string key = QovStrUpr(path);
    OpenFileClaim claim;
    OpenFiles& table = Table();
    const std::scoped_lock lock(table.mutex);
    if (const auto found = table.uses.find(key); found != table.uses.end()) {
        claim.rival_ = found->second;
    } else if (!key.empty() && table.uses.size() < kMaxOpenFiles) {
        table.uses.emplace(key, use);
        claim.key_ = std::move(key);
    }
    return claim;
}

void OpenFileClaim::FTOpenFileRemove() {
    if (key_.empty())
        return;
    OpenFiles& table = Table();
    const std::scoped_lock lock(table.mutex);
    table.uses.erase(key_);
    key_.clear();
}

}  // namespace qov
