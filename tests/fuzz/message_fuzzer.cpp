// Any bytes as the body of any message. What decodes must also encode, to bytes that survive another round.
#include <cstdlib>

#include "engine/wire/browse_messages.h"
#include "engine/wire/file_messages.h"

using namespace qov;

namespace {

template <class Body>
std::vector<uint8_t> Reencode(ByteView bytes) {
    const auto body = CommMsgDecode<Body>(bytes);
    std::array<uint8_t, kMaxMsgSize> buffer;
    const size_t size = body ? CommMsgEncode(buffer, FTMSG_NONE, *body) : 0;
    if (body && size == 0)
        std::abort();
    return {buffer.begin(), buffer.begin() + size};
}

template <class Body>
void CheckStable(ByteView bytes) {
    const auto once = Reencode<Body>(bytes);
    if (!once.empty() && Reencode<Body>(ByteView(once).subspan(kMsgHeaderSize)) != once)
        std::abort();
}

template <class... Bodies>
void CheckAllStable(ByteView bytes) {
    (CheckStable<Bodies>(bytes), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader reader({data, size});
    CommMsg message{static_cast<FTMsgCode>(reader.read<uint8_t>())};
    reader.rest(message.body);
    CommMsgIsWellFormed(message, MsgForm::Request);
    CommMsgIsWellFormed(message, MsgForm::Reply);

    // Encoding adds a few bytes to some bodies, which must still fit then.
    if (size < kMaxBodySize - 16) {
        CheckAllStable<OpenRequest, OpenReply, PathRequest, BrowseReply, ListReply, IconReply, PropsReply, FoldersReply,
                       VolumesReply, DeleteRequest, DeleteReply, DeleteItemReply, JobStartMsg, StatusMsg, AnswerMsg,
                       QovRunRequest, PlainRunRequest, SourceListReply, FileBeginMsg, DeltaSignaturesMsg>(message.body);
    }
    return 0;
}
