#include "engine/session/slot_session.h"

#include <utility>

#include "common/basics/guarded.h"
#include "engine/app/posters.h"
#include "engine/link/hello.h"
#include "engine/link/keep_alive.h"
#include "engine/util/trace.h"

namespace qov {
namespace {

// A script waits for each command's result, so it never has more than a few under way.
constexpr size_t kMaxWaitingCommands = 1024;

uint32_t NewSlotId() {
    static constinit std::atomic<uint32_t> latest = 0;
    const uint32_t id = ++latest;
    return id ? id : ++latest;
}

void TraceLinkFailure(CommObj::Step step, uint32_t status) {
    switch (step) {
    case CommObj::Step::Send: return Trace("\r\n*** Qov:CMExecuteFunction - Send error DCbRetCode : 0x%X\r\n", status);
    case CommObj::Step::MakeStream:
        return Trace("\r\n*** Qov:CMExecuteFunction - CommObjMakeStream failed - error DCbRetCode : 0x%X\r\n", status);
    case CommObj::Step::Receive:
        return Trace("\r\n*** Qov:CMExecuteFunction - Receive error DCbRetCode : 0x%X\r\n", status);
    }
}

}  // namespace

SlotSession::SlotSession(const OpenRequest& request, CommObj& client, const FTHelloBody& granted,
                         ServiceFactory makeService)
    : client_(client), makeService_(makeService) {
    granted_ = granted;
    compression_ = request.compression;
    slotId_ = NewSlotId();
    link_ = CommObj::Create(request.address, request.compression, request.encryption, [this] { CMCtrlP(); });
    CommObjTimeoutAdd(*link_);
}

SlotSession::~SlotSession() {
    Trace(" QOV:FCMD_HANGUP ");
    hangUp_ = true;
    Wake();
    worker_.Join();
}

bool SlotSession::Start() {
    return worker_.Create([this] { return CMExecuteFunction(); });
}

bool SlotSession::Relay(const CommMsg& command) {
    {
        const std::scoped_lock lock(commandsLock_);
        if (commands_.size() >= kMaxWaitingCommands)
            return false;
        commands_.emplace_back(command);
    }
    Wake();
    return true;
}

// The link has news. This runs on any thread.
void SlotSession::CMCtrlP() {
    Trace(" QOV:CMPFor ");
    Wake();
}

ExecObj::Next SlotSession::CMExecuteFunction() {
    // Read before the round, so that the commands that came before the hang-up are still served.
    const bool hangUp = hangUp_;
    const auto next = Guarded(ExecObj::Next::End, [&] { return Serve(); });
    if (hangUp)
        EndService(SessionEnd::HungUp);
    else if (next == ExecObj::Next::End)
        Guarded([&] { FTCommError(); });
    else
        return next;
    link_.reset();
    return ExecObj::Next::End;
}

ExecObj::Next SlotSession::Serve() {
    if (link_->IsConnected() && !std::exchange(greeted_, true))
        Greet();
    if (service_ && !link_->IsCongested())
        RunCommands();
    // The Host may take its time over the hello reply: its application may ask a person. The script has a cancel.
    const auto next = RunRound();
    return failure_ == QovResult::Ok ? next : ExecObj::Next::End;
}

void SlotSession::Greet() {
    // This process would take the slot for a local caller, and grant its client rights that are not meant for it.
    // The client is judged by its address: that it is this process would be only its own word.
    if (PeerIsThisProcess() && client_.Peer().netType != PXR_ADDRESS_LOCAL)
        failure_ = QovResult::NoWriteRight;
    else
        CommObjSendHello(*link_, SessionKind::Job, compression_);
}

void SlotSession::OnHello() {
    if (peerHello_.kind != SessionKind::Job) {
        failure_ = QovResult::NotJobSession;
        return;
    }
    link_->Send(FTMSG_CONTEXT, SlotMsg{slotId_});
    service_ = makeService_ ? makeService_(*this) : nullptr;
    client_.SendBatch(OpenReply{.slotId = slotId_, .hello = peerHello_});
}

void SlotSession::RunCommands() {
    std::unique_lock lock(commandsLock_);
    const std::vector<StoredMsg> commands = std::exchange(commands_, {});
    lock.unlock();
    for (const StoredMsg& command : commands) {
        lastRequest_ = command.code;
        service_->OnCommand(command.View());
    }
}

// The job is released first, so that a script that tries again finds its files settled and the slot free.
void SlotSession::FTCommError() {
    EndService(SessionEnd::LinkLost);
    failed_ = true;

    ResultMsg result{.result = failure_, .request = lastRequest_, .slotId = slotId_};
    if (failure_ == QovResult::Ok) {
        result.result = QovResult::CommError;
        constexpr uint8_t kOwnReason = PXR_NO_RESOURCES;
        result.extended = link_->Failure() != PXR_OK ? link_->Failure() : kOwnReason;
        TraceLinkFailure(link_->FailedStep(), result.extended);
    }
    PostUserStatus(Peer(), Format("Communication Error. Error code : %u, Extended error code : %u",
                                  ToCode(result.result), result.extended));
    client_.SendBatch(result);
    client_.FlushSndBuffer();
}

}  // namespace qov
