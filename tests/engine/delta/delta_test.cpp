#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/delta/delta_encoder.h"
#include "support/random_bytes.h"

namespace qov {
namespace {

uint32_t FileChecksum(std::string_view content) {
    ByteHistogram histogram;
    histogram.Add(AsBytes(content));
    return histogram.Checksum();
}

SignatureTable Describe(std::string_view old) {
    SignatureTable table(old.size());
    for (size_t at = 0; at < old.size(); at += kBlockSize) {
        const ByteView block = AsBytes(old.substr(at, kBlockSize));
        table.FTDeltaAddSignatures({static_cast<uint32_t>(block.size()), {SignatureOf(block)}});
    }
    return table;
}

// Does what the receiving side does.
class Rebuild final : DeltaSink {
public:
    Rebuild(std::string_view old, std::string_view wanted, size_t readSize) : old_(old) {
        const SignatureTable table = Describe(old);
        DeltaEncoder encoder(table, *this, 3 * kBlockSize);
        for (std::string_view rest = wanted; !rest.empty();) {
            const size_t count = std::min({rest.size(), readSize, encoder.Room().size()});
            std::copy_n(rest.begin(), count, encoder.Room().begin());
            encoder.Scan(count);
            rest.remove_prefix(count);
        }
        EXPECT_EQ(encoder.Finish(), FileChecksum(wanted));
        EXPECT_TRUE(built_ == wanted);
    }

    size_t literalBytes = 0;
    size_t copies = 0;

private:
    void OnCopy(uint32_t first, uint32_t count, uint32_t checksum) override {
        built_ += old_.substr(first * kBlockSize, count * kBlockSize);
        ++copies;
        EXPECT_EQ(checksum, FileChecksum(built_));
    }

    void OnLiteral(ByteView bytes) override {
        EXPECT_LE(bytes.size(), kBlockSize);
        built_ += AsText(bytes);
        literalBytes += bytes.size();
    }

    std::string_view old_;
    std::string built_;
};

TEST(Delta, ChecksumsAreThoseThatPeersCompute) {
    std::string ramp(kBlockSize + 1, '\0');
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<char>(i % 251);
    const ByteView block = AsBytes(ramp).first(kBlockSize);

    EXPECT_EQ(BlockChecksum(AsBytes(std::string(kBlockSize, '\0'))), 0xE00E000Eu);
    EXPECT_EQ(BlockChecksum(block), 0xC6BDB5BFu);
    RollingChecksum rolling(BlockChecksum(block));
    rolling.FTDeltaRollSum(0, static_cast<uint8_t>(ramp.back()));
    EXPECT_EQ(rolling.Value(), 0x7CCDB60Fu);
    EXPECT_EQ(FileChecksum("abc"), 0x3F760011u);
    EXPECT_EQ(FTDeltaSample(block), 0x00563F00u);
    EXPECT_EQ(FTDeltaSample(block.first(64)), 0x20203F00u);
}

TEST(Delta, RollingEqualsRecomputingAtEveryByte) {
    const std::string text =
        test::RandomBytes(6000, 1) + std::string(5000, '\xFF') + std::string(5000, '\0') + std::string(5000, '\xFF');
    const ByteView bytes = AsBytes(text);
    RollingChecksum rolling(BlockChecksum(bytes.first(kBlockSize)));
    for (size_t at = 1; at + kBlockSize <= bytes.size(); ++at) {
        rolling.FTDeltaRollSum(bytes[at - 1], bytes[at + kBlockSize - 1]);
        ASSERT_EQ(rolling.Value(), BlockChecksum(bytes.subspan(at, kBlockSize))) << at;
    }
}

TEST(Delta, SendsOnlyWhatDiffersHoweverTheFileIsRead) {
    constexpr size_t kB = kBlockSize;
    const std::string old = test::RandomBytes(10 * kB + 100, 2);
    const std::string zeros(10 * kB, '\0');
    const struct {
        const char* name;
        std::string old, wanted;
        size_t literalBytes, copies;
    } cases[] = {
        {"unchanged", old, old, 0, 1},
        {"inserted", old, old.substr(0, 3 * kB) + "12345" + old.substr(3 * kB), 5, 2},
        {"deleted", old, old.substr(0, 3 * kB) + old.substr(3 * kB + 7), kB - 7, 2},
        {"appended", old.substr(0, 4 * kB), old.substr(0, 4 * kB + 9), 9, 1},
        {"swapped", old, old.substr(5 * kB, 5 * kB) + old.substr(0, 5 * kB) + old.substr(10 * kB), 0, 3},
        {"unrelated", old, test::RandomBytes(5 * kB + 1, 3), 5 * kB + 1, 0},
        {"equal blocks", zeros, zeros, 0, 1},
        {"after equal blocks", zeros + old, "x" + old, 1, 1},
        {"emptied", old, "", 0, 0},
    };
    for (const auto& c : cases) {
        for (const size_t readSize : {size_t{777}, kB, 100 * kB}) {
            SCOPED_TRACE(std::string(c.name) + " by " + std::to_string(readSize));
            const Rebuild rebuild(c.old, c.wanted, readSize);
            EXPECT_EQ(rebuild.literalBytes, c.literalBytes);
            EXPECT_EQ(rebuild.copies, c.copies);
        }
    }
}

TEST(Delta, TableStaysQuickAndBoundedUnderManyEqualChecksums) {
    constexpr uint32_t kChecksum = 0x12345678;
    constexpr uint32_t kBlocks = 400'000;
    SignatureTable table(UINT64_MAX);
    DeltaSignaturesMsg batch{kBlockSize, {}};
    for (uint32_t block = 0; block < kBlocks; ++block)
        batch.blocks.push_back({kChecksum, block});
    table.FTDeltaAddSignatures(batch);

    EXPECT_EQ(table.Find({kChecksum, 200'000}, 0), 200'000u);
    EXPECT_EQ(table.Find({kChecksum, kBlocks - 1}, kBlocks - 1), std::nullopt);
    for (uint32_t sample = kBlocks; sample < 2 * kBlocks; ++sample)
        ASSERT_EQ(table.Find({kChecksum, sample}, 0), std::nullopt);
}

}  // namespace
}  // namespace qov
