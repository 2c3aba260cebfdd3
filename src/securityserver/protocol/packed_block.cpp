#include "securityserver/protocol/packed_block.h"

#include <numeric>

#include "common/packing/pack.h"
#include "securityserver/base/trace.h"
#include "securityserver/protocol/packet.h"

namespace qov {
namespace {

using Bytes = std::vector<uint8_t>;

struct Form {
    const char* traceName;
    bool flagged;           // the header is a LoginHeader; else a u16 count of padding bytes
    size_t packedCapacity;  // header included
    size_t workCapacity;    // of the run-length coded block
    size_t leastPlain;
    size_t mostPlain;
    size_t mostPlainOlder;  // in the form that older peers send, which is only run-length coded
    uint32_t error;
};

struct LoginHeader {
    uint8_t flags;
    uint8_t padding;  // the low 8 bits of the count
    uint8_t reserved[4];
};

constexpr uint8_t kEnciphered = 0x1;
constexpr size_t kPrimingScratch = 120;
constexpr size_t kParam = sizeof(KvrLoginParam);
constexpr size_t kCheck = sizeof(KvrWinNTCheckParam);

constexpr Form kLogin = {"KvrLoginPackUnpack", true, 2048, 5120, kParam, kParam, kParam, KVR_ERR_NOT_HANDLED};
constexpr Form kSmartCard = {"KvrLoginPackUnpackSC", true, 64000, 64000, kParam, 64000, 3498, KVR_ERR_NOT_HANDLED};
constexpr Form kCredentials = {"KvrWinNTCheckPackUnpack", false, kCheck, kCheck, kCheck, kCheck, 0,
                               KVR_ERR_WINNT_CHECK};

size_t HeaderSize(const Form& form) {
    return form.flagged ? sizeof(LoginHeader) : sizeof(uint16_t);
}

// One step of packing or unpacking, whose result may be at most `capacity` long.
std::optional<Bytes> Code(decltype(KJPack) step, KJPackContext* model, ByteView source, size_t capacity) {
    Bytes result(capacity);
    const auto length = step(model, model ? KJ_PACK_ADAPTIVE32 : KJ_PACK_RLE, result, source);
    if (!length)
        return {};
    result.resize(*length);
    return result;
}

std::optional<Bytes> CodePrimed(decltype(KJPack) step, const KvrKeyingBlock& keying, ByteView source, size_t capacity) {
    KJPackContext model;
    KJPackContextInit(&model);
    if (!Code(KJPack, &model, keying, kPrimingScratch))
        return {};
    return Code(step, &model, source, capacity);
}

std::optional<Bytes> Pack(const Form& form, const KvrKeyingBlock& keying, ByteView plain, size_t least) {
    const auto runs = plain.size() <= form.mostPlain ? Code(KJPack, nullptr, plain, form.workCapacity) : std::nullopt;
    auto block = runs ? CodePrimed(KJPack, keying, *runs, form.packedCapacity - HeaderSize(form)) : std::nullopt;
    if (!block)
        return {};

    block->insert(block->begin(), HeaderSize(form), 0);
    const size_t padding = least - std::min(least, block->size());
    block->resize(block->size() + padding);
    if (form.flagged)
        WriteRecord(*block, LoginHeader{kEnciphered, static_cast<uint8_t>(padding), {}});
    else
        WriteRecord(*block, static_cast<uint16_t>(padding));
    return block;
}

std::optional<Bytes> Unpack(const Form& form, const KvrKeyingBlock& keying, ByteView block) {
    const auto header = ReadRecord<LoginHeader>(block);
    const size_t padding = form.flagged ? header.padding : ReadRecord<uint16_t>(block);
    if (block.size() < HeaderSize(form) + padding)
        return {};
    const ByteView data = block.first(block.size() - padding).subspan(HeaderSize(form));

    std::optional<Bytes> plain;
    if (form.flagged && !(header.flags & kEnciphered)) {
        plain = Code(KJUnpack, nullptr, data, form.mostPlainOlder);
    } else if (const auto runs = CodePrimed(KJUnpack, keying, data, form.workCapacity)) {
        // The decoder makes up the end of a stream that was cut short; packing again shows whether it was all there.
        if (CodePrimed(KJPack, keying, *runs, data.size()))
            plain = Code(KJUnpack, nullptr, *runs, form.mostPlain);
    }
    return plain && plain->size() >= form.leastPlain ? plain : std::nullopt;
}

template <class Step, class... Arguments>
std::optional<Bytes> Traced(Step step, const Form& form, const Arguments&... arguments) {
    KvrTracePlain(" %s begin ", form.traceName);
    auto result = step(form, arguments...);
    KvrTracePlain(" %s end retcode : %i ", form.traceName, result ? 0 : static_cast<int>(form.error));
    return result;
}

}  // namespace

KvrBlockCodec::KvrBlockCodec() {
    std::iota(keying_.begin(), keying_.end(), uint8_t{0});
}

std::optional<KvrPackedBlock> KvrBlockCodec::KvrLoginPack(const KvrLoginParam& param, uint8_t level) const {
    return Traced(Pack, kLogin, keying_, BytesOf(param), AnswerSize<KvrRightsAnswer>(level >= kLevelExtension));
}

std::optional<KvrLoginParam> KvrBlockCodec::KvrLoginUnpack(ByteView block) const {
    const auto plain = Traced(Unpack, kLogin, keying_, block);
    return plain ? std::optional(ReadRecord<KvrLoginParam>(*plain)) : std::nullopt;
}

std::optional<KvrPackedBlock> KvrBlockCodec::KvrLoginPackSC(const KvrLoginParam& param, ByteView certificate,
                                                            uint8_t level) const {
    Bytes plain(sizeof param + certificate.size());
    WriteRecord(plain, param);
    std::ranges::copy(certificate, plain.begin() + sizeof param);
    return Traced(Pack, kSmartCard, keying_, plain, AnswerSize<KvrSmartCardAnswer>(level >= kLevelExtension));
}

std::optional<KvrSmartCardLogin> KvrBlockCodec::KvrLoginUnpackSC(ByteView block) const {
    const auto plain = Traced(Unpack, kSmartCard, keying_, block);
    if (!plain)
        return {};
    return KvrSmartCardLogin{ReadRecord<KvrLoginParam>(*plain), Bytes(plain->begin() + kParam, plain->end())};
}

std::optional<KvrPackedBlock> KvrBlockCodec::KvrWinNTCheckPack(const KvrWinNTCheckParam& check) const {
    return Traced(Pack, kCredentials, keying_, BytesOf(check), sizeof check);
}

std::optional<KvrWinNTCheckParam> KvrBlockCodec::KvrWinNTCheckUnpack(ByteView block) const {
    const auto plain = Traced(Unpack, kCredentials, keying_, block);
    return plain ? std::optional(ReadRecord<KvrWinNTCheckParam>(*plain)) : std::nullopt;
}

}  // namespace qov
