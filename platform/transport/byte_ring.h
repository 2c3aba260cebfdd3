// A first-in, first-out queue of bytes with a fixed capacity.
#pragma once

#include <cstring>

#include "socket.h"

namespace rurov {

class ByteRing {
public:
    explicit ByteRing(size_t capacity)
        : bytes_(std::make_unique_for_overwrite<uint8_t[]>(capacity)), capacity_(capacity) {}

    size_t Size() const { return size_; }
    size_t Room() const { return capacity_ - size_; }

    // There must be room.
    void Push(Bytes bytes) {
        const size_t end = (start_ + size_) % capacity_;
        const size_t beforeWrap = std::min(bytes.size(), capacity_ - end);
        std::memcpy(&bytes_[end], bytes.data(), beforeWrap);
        std::memcpy(&bytes_[0], bytes.data() + beforeWrap, bytes.size() - beforeWrap);
        size_ += bytes.size();
    }

    // There must be that many.
    void Pop(Buffer buffer) {
        const size_t beforeWrap = std::min(buffer.size(), capacity_ - start_);
        std::memcpy(buffer.data(), &bytes_[start_], beforeWrap);
        std::memcpy(buffer.data() + beforeWrap, &bytes_[0], buffer.size() - beforeWrap);
        size_ -= buffer.size();
        // Starting over keeps a quiet link from ever touching most of its memory.
        start_ = size_ == 0 ? 0 : (start_ + buffer.size()) % capacity_;
    }

private:
    const std::unique_ptr<uint8_t[]> bytes_;
    const size_t capacity_;
    size_t start_ = 0;
    size_t size_ = 0;
};

}  // namespace rurov
