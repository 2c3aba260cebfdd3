// A job session that the command manager has opened at a host for its script.
#pragma once

#include <atomic>
#include <vector>

#include "engine/session/session.h"

namespace qov {

// The public functions are the command manager's; all else happens on the slot's own worker.
class SlotSession final : public Session {
public:
    // `client` is the command manager's link, and `granted` its hello reply. Makes the call.
    SlotSession(const OpenRequest& request, CommObj& client, const FTHelloBody& granted, ServiceFactory makeService);

    // Hangs up, and returns when the job is released.
    ~SlotSession();

    [[nodiscard]] bool Start();

    // Passes on a command of the script. False when the slot is so far behind that the script cannot mean well.
    [[nodiscard]] bool Relay(const CommMsg& command);

    // The slot has ended by itself, and tells the script so.
    bool HasFailed() const { return failed_; }

    bool IsSlot() const override { return true; }

private:
    CommObj& ClientLink() override { return client_; }
    void OnHello() override;

    void CMCtrlP();
    ExecObj::Next CMExecuteFunction();
    ExecObj::Next Serve();
    void Greet();
    void RunCommands();
    void FTCommError();

    CommObj& client_;
    const ServiceFactory makeService_;
    bool greeted_ = false;
    FTMsgCode lastRequest_ = FTMSG_OPEN;
    QovResult failure_ = QovResult::Ok;  // what the slot itself objects to; the link keeps its own failures
    std::atomic<bool> failed_ = false;
    std::atomic<bool> hangUp_ = false;

    Mutex commandsLock_;
    std::vector<StoredMsg> commands_;
};

}  // namespace qov
