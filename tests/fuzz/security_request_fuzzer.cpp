// Requests to a security server, and the packed blocks inside them. The first byte says how the rest is used.
#include "securityserver/bare_service.h"

using namespace qov;

namespace {

constexpr KvrCommand kCommands[] = {
    KVR_CMD_STATE,           KVR_CMD_KILL,     KVR_CMD_LOGIN_LIST,     KVR_CMD_LOGIN_RIGHTS, KVR_CMD_LOGIN_LOG,
    KVR_CMD_LOGIN_RIGHTS_SC, KVR_CMD_LIST_ALL, KVR_CMD_LOGIN_LIST_PKI, KVR_CMD_WINNT_CHECK,  KVR_GET_MORE_DATA_CMD};

// Random bytes almost never unpack, so some requests hold them properly packed.
std::vector<uint8_t> Packed(KvrCommand command, ByteView bytes) {
    const KvrBlockCodec codec;
    const auto param = ReadRecord<KvrLoginParam>(bytes);
    const auto block = command == KVR_CMD_LOGIN_RIGHTS ? codec.KvrLoginPack(param, kOwnProtocolLevel)
                       : command == KVR_CMD_LOGIN_RIGHTS_SC
                           ? codec.KvrLoginPackSC(param, bytes, kOwnProtocolLevel)
                           : codec.KvrWinNTCheckPack(ReadRecord<KvrWinNTCheckParam>(bytes));
    return block.value_or(KvrPackedBlock());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader reader({data, size});
    const auto use = reader.read<uint8_t>();
    const KvrCommand command = kCommands[reader.read<uint8_t>() % std::size(kCommands)];
    const size_t length = reader.read<uint16_t>() % 8192;
    const ByteView bytes = reader.take(reader.remaining());

    std::vector<uint8_t> packet(bytes.begin(), bytes.end());
    if (use % 3 == 1) {
        packet.resize(length);
        packet = KvrMakeRequest(command, packet);
    } else if (use % 3 == 2) {
        packet = KvrMakeRequest(command, Packed(command, bytes));
    }

    test::BareService service({.privateKey = test::GroupKeys().privateKey,
                               .passPhrase = "Qbzt",
                               .allowOlderHost = true,
                               .useOldSmartCardMethod = use > INT8_MAX});
    const auto outcome = service.Process(packet);
    const bool silentSuccess = outcome.length == 0 && packet.size() >= sizeof(KvrRpcPacket) && outcome.code == 0;
    if (outcome.length > packet.size() || silentSuccess || service.table.Own().name != std::string_view("SELF"))
        std::abort();
    return 0;
}
