#include "common/packing/pack.h"

#include <gmock/gmock.h>

#include <cstring>
#include <random>
#include <sstream>
#include <vector>

namespace qov {
namespace {

using Bytes = std::vector<uint8_t>;

// Hexadecimal bytes; "07*300" repeats one.
Bytes Hex(const std::string& text) {
    Bytes bytes;
    std::istringstream words(text);
    for (std::string word; words >> word;)
        bytes.insert(bytes.end(), word.size() > 2 ? std::stoul(word.substr(3)) : 1, std::stoul(word, nullptr, 16));
    return bytes;
}

struct Codec {
    Codec() { KJPackContextInit(&context); }

    std::optional<Bytes> Run(decltype(KJPack)& code, KJPackMethod method, const Bytes& input, size_t capacity) {
        Bytes output(capacity, 0xEE);
        const auto length = code(&context, method, output, input);
        if (!length)
            return std::nullopt;
        output.resize(*length);
        return output;
    }
    auto Pack(KJPackMethod method, const Bytes& input, size_t capacity = 70000) {
        return Run(KJPack, method, input, capacity);
    }
    auto Unpack(KJPackMethod method, const Bytes& input, size_t capacity = 70000) {
        return Run(KJUnpack, method, input, capacity);
    }
    bool operator==(const Codec& other) const { return std::memcmp(&context, &other.context, sizeof context) == 0; }

    KJPackContext context;
};

TEST(Packing, StreamsAreByteExactAndNeedExactlyTheirRoom) {
    const struct {
        KJPackMethod method;
        const char* plain;
        const char* packed;
    } cases[] = {
        {KJ_PACK_STORE, "01 02", "01 02"},
        {KJ_PACK_RLE, "07*300", "00 FF 07 00 2D 07"},
        {KJ_PACK_RLE, "61 62 63*7 64", "01 01 61 62 01 07 63 64"},
        {KJ_PACK_RLE, "61 62 63*6 64", "08 01 61 62 63*6 64"},
        {KJ_PACK_RLE, "61 62 63*6", "07 01 61 62 63*6"},
        {KJ_PACK_RLE, "61*300 62*7", "00 FF 61 00 2D 61 00 07 62"},
        {KJ_PACK_RLE16, "61 62 61 62 61 62 61 62 63 64 63 64", "00 04 61 62 00 02 63 64"},
        {KJ_PACK_RLE16, "61 62 63 64 63 64 63 64 65", "00 01 61 62 00 03 63 64 65"},
        {KJ_PACK_RLE16, "61 62 63 64 65 66 65 66", "01 01 61 62 63 64 00 02 65 66"},
        {KJ_PACK_RLE16, "01 02 03*6 04 05", "04 01 01 02 03*6 04 05"},
        {KJ_PACK_RLE16, "01 02 03*8 04 05", "00 01 01 02 01 04 03 03 04 05"},
        {KJ_PACK_RLE24, "61 62 63 64 65 66 67 68 69 6A 6B 6C 6A 6B 6C 78 79",
         "02 01 61 62 63 64 65 66 67 68 69 00 02 6A 6B 6C 78 79"},
        {KJ_PACK_RLE32, "61 62 63 64 65 66 67 68 69 6A 6B 6C 69 6A 6B 6C 78 79 7A",
         "01 01 61 62 63 64 65 66 67 68 00 02 69 6A 6B 6C 78 79 7A"},
        {KJ_PACK_ZEROMAP, "00 01 00*6 02 00", "02 01 01 02 00 01 0A 00"},
        {KJ_PACK_ZEROMAP, "01 02 03", "01 02 03 00 00 00 03 00"},
        {KJ_PACK_ZEROMAP, "", "00*4"},
        {KJ_PACK_ADAPTIVE8, "", "00 00"},
        {KJ_PACK_ADAPTIVE8, "61 62 63", "03 00 EC 3D 8B B1 80"},
        {KJ_PACK_ADAPTIVE8, "61*4", "04 00 EC 2C 14 38 80"},
        {KJ_PACK_ADAPTIVE8, "00*3", "03 00 00 00"},
        {KJ_PACK_ADAPTIVE16, "61 62 63", "03 00 FB 0F 62 EC 60"},
        {KJ_PACK_ADAPTIVE32, "61 62 63", "03 00 FB 0F 62 EC 60"},
        {KJ_PACK_ADAPTIVE32, "61 62 63 64 61 62 63 64", "08 00 FE C3 D8 BE C7 D9 18 08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packed);
        const Bytes plain = Hex(c.plain), packed = Hex(c.packed);
        Codec packer, unpacker;
        EXPECT_FALSE(packer.Pack(c.method, plain, packed.size() - 1));
        EXPECT_TRUE(plain.empty() || !unpacker.Unpack(c.method, packed, plain.size() - 1));
        EXPECT_TRUE(packer == Codec() && unpacker == Codec());
        EXPECT_EQ(packer.Pack(c.method, plain, packed.size()), packed);
        EXPECT_EQ(unpacker.Unpack(c.method, packed, plain.size()), plain);
    }
}

TEST(Packing, AGroupHoldsAtMost254Literals) {
    Bytes plain;
    for (int i = 0; i < 300; ++i)
        plain.push_back(i % 100 + 1);
    const Bytes packed = Codec().Pack(KJ_PACK_RLE, plain).value();
    ASSERT_EQ(packed.size(), 3 + 254 + 3 + 44u);
    EXPECT_EQ(Bytes(&packed[0], &packed[3]), Hex("FE 01 01"));
    EXPECT_EQ(Bytes(&packed[257], &packed[260]), Hex("2C 01 38"));
}

TEST(Packing, BothEndsStayInStepOverManyBlocks) {
    std::mt19937 random(1);
    for (const auto method : {KJ_PACK_RLE, KJ_PACK_RLE16, KJ_PACK_RLE24, KJ_PACK_RLE32, KJ_PACK_ZEROMAP,
                              KJ_PACK_ADAPTIVE8, KJ_PACK_ADAPTIVE16, KJ_PACK_ADAPTIVE32}) {
        Codec packer, unpacker;
        for (const unsigned variety : {1, 2, 3, 5, 17, 256, 4}) {
            Bytes plain;
            while (plain.size() < 5000)
                plain.insert(plain.end(), random() % 8 ? 1 : random() % 20, random() % variety);
            ASSERT_EQ(unpacker.Unpack(method, packer.Pack(method, plain).value()), plain) << +method;
            ASSERT_TRUE(packer == unpacker) << +method;
        }
    }
}

TEST(Packing, RefusesDamagedStreams) {
    const std::pair<KJPackMethod, const char*> cases[] = {
        {KJ_PACK_RLE, "00 02 41 01"},
        {KJ_PACK_RLE, "00 02 41 01 02"},
        {KJ_PACK_RLE, "05 01 41 42"},
        {KJ_PACK_RLE16, "00 02 41 42 01 02"},
        {KJ_PACK_ZEROMAP, ""},
        {KJ_PACK_ZEROMAP, "00 00 00"},
        {KJ_PACK_ZEROMAP, "41 00 02 00"},  // a copy that reaches into the trailer
        {KJ_PACK_ZEROMAP, "00 01 FF FF"},  // a bitmap longer than the stream
        {KJ_PACK_ZEROMAP, "01 01 08 00"},  // a set bit without its byte
        {KJ_PACK_ADAPTIVE8, "01"},
        {KJPackMethod{4}, "00"},
    };
    for (const auto& [method, stream] : cases)
        EXPECT_FALSE(Codec().Unpack(method, Hex(stream))) << stream;
}

TEST(Packing, LengthsDoNotWrap) {
    EXPECT_FALSE(Codec().Pack(KJ_PACK_ZEROMAP, Hex("01*65535")));
    EXPECT_FALSE(Codec().Pack(KJ_PACK_ADAPTIVE8, Hex("00*65536")));
    EXPECT_EQ(Codec().Unpack(KJ_PACK_ZEROMAP, Codec().Pack(KJ_PACK_ZEROMAP, Hex("00*65535")).value()), Hex("00*65535"));
}

TEST(Packing, StrideTwoLeavesTheBytesBetween) {
    EXPECT_EQ(Codec().Unpack(KJ_PACK_RLE_STRIDE2, Hex("01 02 41 42")), Hex("41 EE 41 EE 42 EE"));
    EXPECT_FALSE(Codec().Unpack(KJ_PACK_RLE_STRIDE2, Hex("00 02 41"), 3));
    EXPECT_FALSE(Codec().Pack(KJ_PACK_RLE_STRIDE2, Hex("41")));
}

TEST(Packing, AdaptiveMethodsNeedAContextButNotAnExactEnd) {
    uint8_t room[8];
    EXPECT_FALSE(KJPack(nullptr, KJ_PACK_ADAPTIVE8, room, {}));
    KJPackContext unmarked{};
    EXPECT_FALSE(KJPack(&unmarked, KJ_PACK_ADAPTIVE8, room, {}));
    EXPECT_EQ(Codec().Unpack(KJ_PACK_ADAPTIVE8, Hex("03 00 EC 3D 8B B1 80 FF FF")), Hex("61 62 63"));
    EXPECT_EQ(Codec().Unpack(KJ_PACK_ADAPTIVE8, Hex("03 00 EC")), Hex("60 00 00"));
}

}  // namespace
}  // namespace qov
