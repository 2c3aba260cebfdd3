#include "engine/delta/delta_encoder.h"

#include <algorithm>

namespace qov {

DeltaEncoder::DeltaEncoder(const SignatureTable& table, DeltaSink& sink, size_t stride)
    : table_(table), sink_(sink), window_(kBlockSize + stride) {}

void DeltaEncoder::Scan(size_t count) {
    filled_ += count;
    size_t done = 0;
    while (filled_ - done >= kBlockSize) {
        size_t cursor = done;
        const std::optional<uint32_t> block = FTDeltaFindMatch(cursor);
        TakeLiteral(Window(done, cursor));
        done = cursor;
        if (block) {
            done += kBlockSize;
            TakeBlock(*block, Window(cursor, done));
        }
    }
    std::memmove(window_.data(), window_.data() + done, filled_ - done);
    filled_ -= done;
}

uint32_t DeltaEncoder::Finish() {
    const ByteView tail = Window(0, filled_);
    if (const std::optional<uint32_t> block = tail.empty() ? std::nullopt : table_.FTDeltaTailMatch(tail))
        TakeBlock(*block, tail);
    else
        TakeLiteral(tail);
    EndRun();
    return histogram_.Checksum();
}

std::optional<uint32_t> DeltaEncoder::FTDeltaFindMatch(size_t& cursor) const {
    const uint8_t* const last = window_.data() + filled_ - kBlockSize;
    const uint8_t* start = window_.data() + cursor;
    RollingChecksum checksum(BlockChecksum({start, kBlockSize}));
    for (;; ++start) {
        if (table_.MayHold(checksum.Value())) [[unlikely]] {
            const BlockSignature signature{checksum.Value(), FTDeltaSample({start, kBlockSize})};
            if (const std::optional<uint32_t> block = table_.Find(signature, run_.first + run_.count)) {
                cursor = static_cast<size_t>(start - window_.data());
                return block;
            }
        }
        if (start == last)
            break;
        checksum.FTDeltaRollSum(start[0], start[kBlockSize]);
    }
    cursor = filled_ - kBlockSize + 1;
    return std::nullopt;
}

void DeltaEncoder::TakeBlock(uint32_t block, ByteView bytes) {
    if (block != run_.first + run_.count) {
        EndRun();
        run_.first = block;
    }
    ++run_.count;
    histogram_.Add(bytes);
}

void DeltaEncoder::TakeLiteral(ByteView bytes) {
    if (bytes.empty())
        return;
    EndRun();
    histogram_.Add(bytes);
    for (size_t sent = 0; sent < bytes.size(); sent += kBlockSize)
        sink_.OnLiteral(bytes.subspan(sent, std::min(kBlockSize, bytes.size() - sent)));
}

void DeltaEncoder::EndRun() {
    if (run_.count > 0)
        sink_.OnCopy(run_.first, run_.count, histogram_.Checksum());
    run_ = {run_.first + run_.count, 0};
}

}  // namespace qov
