#include "securityserver/protocol/packet.h"

namespace qov {
namespace {

constexpr size_t kLengthOffset = 3;  // in the transport's header

}  // namespace

void TerminateTexts(KvrLoginParam& param) {
    Terminate(param.gstDomain);
    Terminate(param.gstName);
    Terminate(param.gstText1);
    Terminate(param.gstText2);
    Terminate(param.hstLogDomain);
    Terminate(param.hstLogName);
    Terminate(param.hstCompDomain);
    Terminate(param.hstCompName);
    Terminate(param.hstHostId);
}

void WriteHead(std::span<uint8_t> packet, KvrRpcPacket head) {
    WriteRecord(std::span(head.transport).subspan(kLengthOffset),
                static_cast<uint16_t>(packet.size() - sizeof head.transport));
    WriteRecord(packet, head);
}

std::vector<uint8_t> KvrMakeRequest(KvrCommand command, ByteView payload) {
    KvrRpcPacket head{};
    head.service = kKvrService;
    head.command = command;
    head.version = QOV_VERSION;
    head.extended = command == KVR_CMD_LOGIN_RIGHTS || command == KVR_CMD_LOGIN_RIGHTS_SC;

    std::vector<uint8_t> packet(sizeof head + payload.size());
    WriteHead(packet, head);
    std::ranges::copy(payload, packet.begin() + sizeof head);
    return packet;
}

}  // namespace qov
