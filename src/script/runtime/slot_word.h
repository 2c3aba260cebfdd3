// The words of a request slot through which two processes take turns. Each access is a full barrier, so what was
// written before a word is seen by whoever has read that word.
#pragma once

#include <windows.h>

#include <cstdint>

namespace qov {

class SlotWord {
public:
    // Slots are packed, so the word is not aligned.
    explicit SlotWord(void* word) : word_(static_cast<volatile LONG*>(word)) {}

    uint32_t Load() const { return static_cast<uint32_t>(InterlockedCompareExchange(word_, 0, 0)); }
    uint32_t Exchange(uint32_t value) const {
        return static_cast<uint32_t>(InterlockedExchange(word_, static_cast<LONG>(value)));
    }

    // Whether the word held `expected`, and so was replaced.
    bool Replace(uint32_t expected, uint32_t value) const {
        const auto before = static_cast<LONG>(expected);
        return InterlockedCompareExchange(word_, static_cast<LONG>(value), before) == before;
    }

private:
    volatile LONG* word_;
};

// Every completion event's name starts with this.
constexpr char kSlotEventPrefix[] = "QOV";

}  // namespace qov
