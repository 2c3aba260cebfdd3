// Which icon sits in which slot of the icon cache, and which one gives way when the cache is full.
#pragma once

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

namespace qov {

class IconSlots {
public:
    explicit IconSlots(size_t capacity) : capacity_(capacity) {}

    // Finding a key counts as using it.
    std::optional<size_t> IconCacheTouch(const std::string& key);

    // The key's own slot, else the next unused one, else that of the least recently used key, which is forgotten.
    size_t IconCacheSlot(const std::string& key);

private:
    struct Entry {
        std::string key;
        size_t slot;
    };

    size_t capacity_;
    std::list<Entry> byLastUse_;  // the latest first
    std::unordered_map<std::string, std::list<Entry>::iterator> byKey_;
};

}  // namespace qov
