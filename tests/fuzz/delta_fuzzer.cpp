// Signatures that a peer makes up must not harm the matcher, and with true ones its pieces must add up to the file.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/delta/delta_encoder.h"

using namespace qov;

namespace {

// Adds up sizes only and does not compare contents. Invented signatures can lead to copies outside
// the old file, so both ends are clamped: a start past the end gives an empty piece.
struct Rebuild final : DeltaSink {
    void OnCopy(uint32_t first, uint32_t count, uint32_t) override {
        const size_t start = std::min(old.size(), size_t{first} * kBlockSize);
        const ByteView blocks = old.subspan(start, std::min(old.size() - start, size_t{count} * kBlockSize));
        size += blocks.size();
    }
    void OnLiteral(ByteView bytes) override { size += bytes.size(); }

    ByteView old;
    size_t size = 0;
};

size_t RebuiltSize(const SignatureTable& table, ByteView old, ByteView wanted) {
    Rebuild rebuild;
    rebuild.old = old;
    DeltaEncoder encoder(table, rebuild, kBlockSize);
    while (!wanted.empty()) {
        // The encoder sets how much it takes at a time. Data is written into its own buffer, and
        // Scan is then told how many bytes are new.
        const size_t count = std::min(wanted.size(), encoder.Room().size());
        std::copy_n(wanted.begin(), count, encoder.Room().begin());
        encoder.Scan(count);
        wanted = wanted.subspan(count);
    }
    // Hands over what the encoder still holds back. The sum would be short without it.
    encoder.Finish();
    return rebuild.size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;

    // Inputs are short, so each byte stands for a stretch of the file.
    constexpr size_t kStretch = 331;
    // Limits the file to 64 * 331 = 21,184 bytes, however long the input is.
    constexpr size_t kMaxStretches = 64;
    std::vector<uint8_t> file;
    for (size_t i = 0; i < std::min(size, kMaxStretches); ++i)
        file.insert(file.end(), kStretch, data[i]);
    // The old file is a tail of the new one, and the first byte sets its start. With 128 and a
    // file of 3,310 bytes it starts at 1,655. As 255/256 is the most that can be skipped, it is
    // never empty.
    const ByteView old = ByteView(file).subspan(data[0] * file.size() / 256);

    SignatureTable table(old.size());
    for (size_t at = 0; at < old.size(); at += kBlockSize) {
        // The last block may be shorter than the others.
        const ByteView block = old.subspan(at, std::min(kBlockSize, old.size() - at));
        table.FTDeltaAddSignatures({static_cast<uint32_t>(block.size()), {SignatureOf(block)}});
    }
    if (RebuiltSize(table, old, file) != file.size())
        std::abort();

    if (const auto batch = CommMsgDecode<DeltaSignaturesMsg>({data, size})) {
        // The last input byte sets the claimed size of the old file, from 0 to 255 blocks,
        // independently of the signatures.
        SignatureTable invented(uint64_t{data[size - 1]} * kBlockSize);
        invented.FTDeltaAddSignatures(*batch);
        // The size means nothing with invented signatures, so it is ignored. The run only has to
        // end without a crash.
        RebuiltSize(invented, old, file);
    }
    return 0;
}
