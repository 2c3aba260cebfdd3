#include "opening.h"

#include <random>

#include "profile.h"

namespace rurov {

uint64_t ThisProcess() {
    static const uint64_t number = [] {
        std::random_device random;
        return std::uniform_int_distribution<uint64_t>()(random);
    }();
    return number;
}

uint8_t Dial(SecureStream& stream, const PxrAddress& address, Deadline deadline, Opening opening, OpeningReply& reply) {
    if (!IsDiallable(address) || !stream.Underlying().Connect(address, deadline))
        return PXR_NO_ANSWER;
    stream.SetDeadline(deadline);
    if (const PxrStatus status = stream.Handshake(SecureStream::Role::Caller); status != PXR_OK)
        return status;

    opening.process = ThisProcess();
    opening.keepAliveSeconds = KeepAliveSeconds();
    if (!stream.WriteRecord(opening) || !stream.Flush() || !ReadOpeningRecord(stream, reply))
        return deadline.Left() == 0 ? PXR_TIMED_OUT : PXR_LINK_LOST;
    if (reply.version != Opening::kVersion || reply.status == PXR_OTHER_VERSION) {
        PxrTrace32("\r\nThe peer speaks version %08X of the opening exchange, not ours: no link", reply.version);
        return PXR_OTHER_VERSION;
    }
    return reply.status == PXR_PENDING ? uint8_t{PXR_REFUSED} : reply.status;
}

}  // namespace rurov

uint8_t PXR_CALL PxrProbe(const PxrAddress* address) try {
    using namespace rurov;
    SecureStream stream(std::make_unique<Socket>());
    OpeningReply reply;
    return Dial(stream, *address, HandshakeDeadline(), {.purpose = Purpose::Probe}, reply);
} catch (const std::exception&) {
    return PXR_NO_RESOURCES;
}
