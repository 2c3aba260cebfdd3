#include "filemanager/model/icon_slots.h"

namespace qov {

std::optional<size_t> IconSlots::IconCacheTouch(const std::string& key) {
    const auto found = byKey_.find(key);
    if (found == byKey_.end())
        return std::nullopt;
    byLastUse_.splice(byLastUse_.begin(), byLastUse_, found->second);
    return found->second->slot;
}

size_t IconSlots::IconCacheSlot(const std::string& key) {
    if (const auto own = IconCacheTouch(key))
        return *own;

    size_t slot = byLastUse_.size();
    if (slot == capacity_) {
        slot = byLastUse_.back().slot;
        byKey_.erase(byLastUse_.back().key);
        byLastUse_.pop_back();
    }
    byLastUse_.push_front({key, slot});
    byKey_.emplace(key, byLastUse_.begin());
    return slot;
}

}  // namespace qov
