// The packed form (KvrPackedBlock) in which a client sends a login, a smart-card login or a credential check:
// run-length coded, then coded with a model that the keying block has primed, then padded to the answer's length.
// This hides the texts from a casual look and no more; secrecy is the transport's job.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "common/basics/bytes.h"
#include "qov/security.h"

namespace qov {

using KvrKeyingBlock = std::array<uint8_t, 70>;
using KvrPackedBlock = std::vector<uint8_t>;

struct KvrSmartCardLogin {
    KvrLoginParam param;
    std::vector<uint8_t> certificate;
};

// Packing gives nothing when the block does not fit; unpacking, when the bytes are not one whole block.
class KvrBlockCodec {
public:
    // Both ends need the same keying block. The default is 0, 1, 2 and so on.
    KvrBlockCodec();
    explicit KvrBlockCodec(const KvrKeyingBlock& keying) : keying_(keying) {}

    // `level` is the receiving server's protocol level.
    std::optional<KvrPackedBlock> KvrLoginPack(const KvrLoginParam& param, uint8_t level) const;
    std::optional<KvrLoginParam> KvrLoginUnpack(ByteView block) const;

    std::optional<KvrPackedBlock> KvrLoginPackSC(const KvrLoginParam& param, ByteView certificate, uint8_t level) const;
    std::optional<KvrSmartCardLogin> KvrLoginUnpackSC(ByteView block) const;

    std::optional<KvrPackedBlock> KvrWinNTCheckPack(const KvrWinNTCheckParam& check) const;
    std::optional<KvrWinNTCheckParam> KvrWinNTCheckUnpack(ByteView block) const;

private:
    KvrKeyingBlock keying_;
};

}  // namespace qov
