// Which body belongs to which code.
#include <array>

#include "engine/wire/browse_messages.h"
#include "engine/wire/file_messages.h"
#include "engine/wire/job_messages.h"
#include "engine/wire/message.h"
#include "engine/wire/session_messages.h"

namespace qov {
namespace {

using BodyCheck = bool (*)(ByteView);

struct Layouts {
    BodyCheck request = nullptr;
    BodyCheck reply = nullptr;
};

template <class Body>
bool Holds(ByteView bytes) {
    return CommMsgDecode<Body>(bytes).has_value();
}

template <class Request, class Reply = Request>
constexpr Layouts kLayouts{Holds<Request>, Holds<Reply>};

// FTMSG_ALLOC, which is never sent.
using ThreeWords = std::array<uint32_t, 3>;

// A code without an entry has no fields: it is only its header, or raw data.
constexpr auto CommMsgMarshalTable = [] {
    std::array<Layouts, FTMSG_USER_COMMAND_DONE + 1> table;
    const auto add = [&](Layouts layouts, auto... codes) { ((table[codes] = layouts), ...); };

    add(kLayouts<FTHelloBody>, FTMSG_HELLO);
    add(kLayouts<ResultMsg>, FTMSG_RESULT);
    add(kLayouts<ThreeWords>, FTMSG_ALLOC);
    add(kLayouts<OpenRequest, OpenReply>, FTMSG_OPEN);

    add(kLayouts<AckMsg>, FTMSG_ACK);
    add(kLayouts<NoBody, DrivesReply>, FTMSG_DRIVES);
    add(kLayouts<PathRequest, BrowseReply>, FTMSG_BROWSE);
    add(kLayouts<PathRequest, ListReply>, FTMSG_LIST);
    add(kLayouts<PathRequest, IconReply>, FTMSG_ICON);
    add(kLayouts<PropsRequest, PropsReply>, FTMSG_PROPS);
    add(kLayouts<MkDirRequest, ResultBlock>, FTMSG_MKDIR);
    add(kLayouts<DeleteRequest, DeleteReply>, FTMSG_DELETE);
    add(kLayouts<RenameRequest, ResultBlock>, FTMSG_RENAME);
    add(kLayouts<CountRequest, CountReply>, FTMSG_COUNT);
    add(kLayouts<NoBody, VolumesReply>, FTMSG_VOLUMES);
    add(kLayouts<NoBody, DeleteItemReply>, FTMSG_DELETE_ITEM);
    add(kLayouts<NoBody, FoldersReply>, FTMSG_FOLDERS);

    add(kLayouts<SlotMsg>, FTMSG_CONTEXT, FTMSG_CANCEL, FTMSG_RUN_CANCEL, FTMSG_CANCEL_DONE, FTMSG_DEL_WAIT,
        FTMSG_LOGOFF, FTMSG_RESTART, FTMSG_POWEROFF, FTMSG_LOCK);
    add(kLayouts<JobResult>, FTMSG_JOB_STARTED, FTMSG_RUN_DONE, FTMSG_DEL_DONE, FTMSG_LOGOFF_DONE, FTMSG_RESTART_DONE,
        FTMSG_POWEROFF_DONE, FTMSG_LOCK_DONE, FTMSG_USER_COMMAND_DONE);
    add(kLayouts<StatusMsg>, FTMSG_STATUS);
    add(kLayouts<JobStartMsg>, FTMSG_JOB_START);
    add(kLayouts<ResultBlock>, FTMSG_FILE_STATE, FTMSG_FILE_REPLY);
    add(kLayouts<QuestionMsg>, FTMSG_QUESTION, FTMSG_FILE_REPLY_INFO);
    add(kLayouts<AnswerMsg>, FTMSG_ANSWER);
    add(kLayouts<PlainRunRequest>, FTMSG_RUN);
    add(kLayouts<QovRunRequest>, FTMSG_RUN_EX);
    add(kLayouts<SourceListRequest>, FTMSG_SOURCE_LIST);
    add(kLayouts<SourceListReply>, FTMSG_SOURCE_LIST_REPLY);
    add(kLayouts<CancelWaitMsg>, FTMSG_CANCEL_WAIT);
    add(kLayouts<DelRequest>, FTMSG_DEL);
    add(kLayouts<UserCommandMsg>, FTMSG_USER_COMMAND);

    add(kLayouts<FileBeginMsg>, FTMSG_FILE_BEGIN, FTMSG_FOLDER_BEGIN);
    add(kLayouts<ChecksumMsg>, FTMSG_FILE_END, FTMSG_DELTA_END, FTMSG_DELTA_CHECK);
    add(kLayouts<DoneMsg>, FTMSG_FILE_DONE, FTMSG_FOLDER_DONE);
    add(kLayouts<DeltaCopyMsg>, FTMSG_DELTA_COPY);
    add(kLayouts<DeltaCopyRangeMsg>, FTMSG_DELTA_COPY_RANGE);
    add(kLayouts<DeltaSignaturesMsg>, FTMSG_DELTA_SIGNATURES);
    return table;
}();

}  // namespace

bool CommMsgIsWellFormed(const CommMsg& message, MsgForm form) {
    if (message.body.size() > kMaxBodySize)
        return false;
    const Layouts layouts = message.code < CommMsgMarshalTable.size() ? CommMsgMarshalTable[message.code] : Layouts{};
    const BodyCheck check = form == MsgForm::Request ? layouts.request : layouts.reply;
    return !check || check(message.body);
}

}  // namespace qov
