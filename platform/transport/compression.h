// zlib, one frame at a time. No frame depends on another, so the level can change between any two.
#pragma once

#include <zlib.h>

#include <vector>

#include "socket.h"

namespace rurov {

class Deflater {
public:
    Deflater() = default;
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    ~Deflater() { deflateEnd(&stream_); }

    // The compressed bytes, valid until the next call; or none, when they are better sent as they are.
    Bytes Compress(Bytes plain, unsigned level);

private:
    bool Restart(int level);

    z_stream stream_{};
    int level_ = 0;  // 0 while there is no stream
    std::vector<uint8_t> packed_;
    size_t bytesToPassOver_ = 0;
    size_t patience_ = 0;
};

class Inflater {
public:
    Inflater() { inflateInit2(&stream_, -MAX_WBITS); }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    ~Inflater() { inflateEnd(&stream_); }

    // The part of `plain` that was filled; none when the bytes are damaged or would not fit.
    Bytes Expand(Bytes packed, Buffer plain);

private:
    z_stream stream_{};
};

}  // namespace rurov
