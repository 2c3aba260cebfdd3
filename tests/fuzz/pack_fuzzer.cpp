// Unpacking any bytes stays inside its buffers, and whatever packs comes back as it was.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/basics/bytes.h"
#include "common/packing/pack.h"

namespace qov {
namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

bool Same(const KJPackContext& a, const KJPackContext& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void Exercise(KJPackMethod method, size_t capacity, ByteView input) {
    KJPackContext packer;
    KJPackContextInit(&packer);
    KJPackContext unpacker = packer;

    std::vector<uint8_t> stream(capacity);
    const auto unpacked = KJUnpack(&packer, method, stream, input);
    Require(unpacked ? *unpacked <= capacity : Same(packer, unpacker));

    unpacker = packer;
    if (const auto packed = KJPack(&packer, method, stream, input)) {
        stream.resize(*packed);
        std::vector<uint8_t> restored(input.size());
        Require(KJUnpack(&unpacker, method, restored, stream) == input.size());
        Require(std::equal(input.begin(), input.end(), restored.begin()));
    }
    Require(Same(packer, unpacker));
}

}  // namespace
}  // namespace qov

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kMaxCapacity = 2048;
    qov::ByteReader input({data, size});
    const auto method = input.read<qov::KJPackMethod>();
    const size_t capacity = input.read<uint16_t>() % kMaxCapacity;
    qov::Exercise(method, capacity, input.take(input.remaining()));
    return 0;
}
