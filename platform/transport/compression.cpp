#include "compression.h"

#include <algorithm>

namespace rurov {
namespace {

constexpr unsigned kHighestLevelWithoutCompression = 1;
constexpr size_t kSmallestWorthCompressing = 512;
constexpr size_t kLeastSavingDivisor = 16;
constexpr size_t kLongestPassOver = 16 * 1024 * 1024;
constexpr int kMemoryLevel = 8;

void Aim(z_stream& stream, Bytes input, Buffer output) {
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = input.size();
    stream.next_out = output.data();
    stream.avail_out = output.size();
}

}  // namespace

bool Deflater::Restart(int level) {
    if (level == level_)
        return deflateReset(&stream_) == Z_OK;
    deflateEnd(&stream_);
    const bool ok = deflateInit2(&stream_, level, Z_DEFLATED, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY) == Z_OK;
    level_ = ok ? level : 0;
    return ok;
}

Bytes Deflater::Compress(Bytes plain, unsigned level) {
    if (level <= kHighestLevelWithoutCompression || plain.size() < kSmallestWorthCompressing)
        return {};
    if (bytesToPassOver_ > 0) {
        bytesToPassOver_ -= std::min(bytesToPassOver_, plain.size());
        return {};
    }
    if (!Restart(std::min<unsigned>(level, Z_BEST_COMPRESSION)))
        return {};

    const size_t worthwhileSize = plain.size() - plain.size() / kLeastSavingDivisor;
    packed_.resize(std::max(packed_.size(), worthwhileSize));
    Aim(stream_, plain, Buffer(packed_).first(worthwhileSize));
    if (deflate(&stream_, Z_FINISH) == Z_STREAM_END) {
        patience_ = 0;
        return Bytes(packed_).first(stream_.total_out);
    }

    // Data that does not shrink tends to go on, and trying costs more than sending. So try ever more rarely.
    bytesToPassOver_ = patience_;
    patience_ = std::min(2 * patience_ + plain.size(), kLongestPassOver);
    return {};
}

Bytes Inflater::Expand(Bytes packed, Buffer plain) {
    if (inflateReset(&stream_) != Z_OK)
        return {};
    Aim(stream_, packed, plain);
    return inflate(&stream_, Z_FINISH) == Z_STREAM_END ? plain.first(stream_.total_out) : Bytes();
}

}  // namespace rurov
