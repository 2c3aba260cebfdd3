#include "filemanager/pane/pane_icons.h"

#include <utility>

#include "engine/app/options.h"
#include "zwl/system.h"

namespace qov {
namespace {

// For one listing. The shell takes milliseconds for a type, and a folder of numbered logs has thousands of them,
// which would also push one another out of the cache. Further types keep their fixed icons.
constexpr int kMaxShellFetches = 100;

}  // namespace

void PaneIcons::BrowseRefreshIcons() {
    wanted_.clear();
    shellFetches_ = 0;
    if (Options().iconMode == QOV_ICONS_DEFAULT)
        BrowseDefaultIcons();
    else
        BrowseShellIcons();
}

void PaneIcons::BrowseDefaultIcons() {
    list_.SetImages([](const QovListRow& row) { return DefaultImage(row.name); });
}

void PaneIcons::BrowseShellIcons() {
    const bool fetchOwn = Options().iconMode == QOV_ICONS_PEER_PROGRAMS && client_.Hello().platform == kZwlPlatform;
    list_.SetImages([&](const QovListRow& row) {
        if (!BrowseHasOwnIcon(row.name.extension))
            return ImageFor(row.name);
        if (fetchOwn)
            wanted_.push_back(row.name);
        return row.image;
    });
    RequestNext();
}

void PaneIcons::Abandon() {
    wanted_.clear();
    requested_.reset();
}

void PaneIcons::BrowseOnIcon(const IconReply& reply) {
    const auto name = std::exchange(requested_, std::nullopt);
    if (name && reply.icon && Options().iconMode == QOV_ICONS_PEER_PROGRAMS) {
        if (const auto image = cache_.StoreOwnImage(*name, *reply.icon))
            list_.SetImage(*name, *image);
    }
    RequestNext();
}

void PaneIcons::RequestNext() {
    while (!requested_ && !wanted_.empty() && !client_.HasListener()) {
        const RowName name = std::move(wanted_.front());
        wanted_.pop_front();
        if (const auto image = cache_.FindOwnImage(name)) {
            list_.SetImage(name, *image);
        } else {
            requested_ = name;
            client_.BrowseReqIcon(name.Full());
        }
    }
}

int PaneIcons::ImageFor(const RowName& name) {
    const bool shellDecides = Options().iconMode != QOV_ICONS_DEFAULT && !name.IsFolder() && !name.extension.empty() &&
                              !BrowseHasOwnIcon(name.extension);
    return (shellDecides ? ShellImage(name.extension) : std::nullopt).value_or(DefaultImage(name));
}

std::optional<int> PaneIcons::ShellImage(const std::string& extension) {
    if (const auto cached = cache_.FindShellImage(extension); cached || shellFetches_ == kMaxShellFetches)
        return cached;
    ++shellFetches_;
    return cache_.FetchShellImage(extension);
}

}  // namespace qov
