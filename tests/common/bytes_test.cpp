#include "common/basics/bytes.h"

#include <gmock/gmock.h>

#include "common/basics/fixed_text.h"

namespace qov {
namespace {

enum class Trait : uint16_t { Small = 1, Large = 0x100 };

struct Sample {
    uint32_t number = 0;
    Flags<Trait> traits;
    char tag[3] = {};
    std::string name;
};

template <class Io>
void Marshal(Io& io, Sample& m) {
    io(m.number, m.traits, m.tag);
    io.string(m.name);
}

constexpr uint8_t kSampleBytes[] = {4, 3, 2, 1, 1, 1, 'a', 'b', 0, 'x', 0};

TEST(Basics, OneLayoutServesBothDirections) {
    Sample sample;
    ByteReader reader(kSampleBytes);
    reader(sample);
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ(sample.number, 0x01020304u);
    EXPECT_TRUE(sample.traits.has({Trait::Small, Trait::Large}));
    EXPECT_EQ(sample.name, "x");

    uint8_t buffer[sizeof kSampleBytes];
    ByteWriter writer(buffer);
    writer(sample);
    ASSERT_TRUE(writer.ok());
    EXPECT_THAT(buffer, testing::ElementsAreArray(kSampleBytes));
}

TEST(Basics, EveryShorterBufferFails) {
    for (size_t size = 0; size < sizeof kSampleBytes; ++size) {
        std::vector<uint8_t> buffer(kSampleBytes, kSampleBytes + size);
        ByteReader reader(buffer);
        reader.read<Sample>();
        EXPECT_FALSE(reader.ok()) << size;

        ByteWriter writer(buffer);
        writer(Sample{.name = "x"});
        EXPECT_FALSE(writer.ok()) << size;
    }
}

TEST(Basics, TextThatDoesNotFitIsNeverStoredShorter) {
    char field[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(FieldText(field), "abcd");
    EXPECT_TRUE(CopyText(field, "xyz"));
    EXPECT_EQ(FieldText(field), "xyz");
    EXPECT_FALSE(CopyText(field, "wxyz"));
    EXPECT_EQ(FieldText(field), "");
}

}  // namespace
}  // namespace qov
