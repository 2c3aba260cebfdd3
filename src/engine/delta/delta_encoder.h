// Describes a file, as it streams by, as blocks that the receiving side already has and literal bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/delta/checksums.h"
#include "engine/delta/signature_table.h"

namespace qov {

// Takes the pieces in the file's order.
class DeltaSink {
public:
    // `checksum` is that of the whole file up to the end of these blocks.
    virtual void OnCopy(uint32_t first, uint32_t count, uint32_t checksum) = 0;

    // At most a block's worth.
    virtual void OnLiteral(ByteView bytes) = 0;

protected:
    ~DeltaSink() = default;
};

class DeltaEncoder {
public:
    // `stride` is how much of the file Room() takes at a time, at least.
    DeltaEncoder(const SignatureTable& table, DeltaSink& sink, size_t stride);

    // Read the next bytes of the file into Room(), and tell Scan() how many they were.
    std::span<uint8_t> Room() { return std::span(window_).subspan(filled_); }
    void Scan(size_t count);

    // At the end of the file. Returns the checksum of all of it.
    uint32_t Finish();

private:
    struct Run {
        uint32_t first = 0;
        uint32_t count = 0;
    };

    ByteView Window(size_t from, size_t to) const { return ByteView(window_).subspan(from, to - from); }

    // Moves `cursor` to the first whole block that matches, or else just beyond the last whole block.
    std::optional<uint32_t> FTDeltaFindMatch(size_t& cursor) const;

    void TakeBlock(uint32_t block, ByteView bytes);
    void TakeLiteral(ByteView bytes);
    void EndRun();

    const SignatureTable& table_;
    DeltaSink& sink_;
    std::vector<uint8_t> window_;
    size_t filled_ = 0;
    Run run_;  // matched and not yet passed on; when empty, `first` is the block that would come next
    ByteHistogram histogram_;
};

}  // namespace qov
