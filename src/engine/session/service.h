// What a session offers to the service that it runs, and what it expects of it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/util/peer_address.h"
#include "engine/wire/message_sink.h"
#include "engine/wire/session_messages.h"

namespace qov {

// One end of a link after the hello: a session that a peer opened here, or a slot of the command manager. It outlives
// its service. Only Wake() may be called from another thread than the session's worker.
class FTrans {
public:
    // What is queued goes out when the worker runs out of work, or sooner when there is much; nobody needs to flush.
    virtual MessageSink& ToPeer() = 0;

    // Towards the script: through the command manager for a slot, else the same as ToPeer().
    virtual MessageSink& ToClient() = 0;

    // One report to the script, as a batch of its own.
    template <class... Message>
    bool FTDeliver(const Message&... message) {
        return ToClient().SendBatch(message...);
    }

    // Whether both queues have room for bulk: file data, signatures, the next file or entry. Single replies need not
    // ask. After a "no", Step() is called again when there is room.
    virtual bool CanSend() = 0;

    // Has Step() called soon, or after a time. Step() also runs for other reasons, so it must check its own deadline.
    virtual void Wake() = 0;
    virtual void WakeAfter(uint32_t milliseconds) = 0;

    virtual bool IsSlot() const = 0;

    // A slot's own id; on the served end, what FTMSG_CONTEXT said.
    virtual uint32_t SlotId() const = 0;

    // The hello reply of this side: the rights and the user context that the application granted. A slot has those of
    // its command manager.
    virtual const FTHelloBody& Granted() const = 0;

    // What the peer said. Only a slot may take the rights in it for rights.
    virtual const FTHelloBody& PeerHello() const = 0;
    virtual PeerAddress Peer() const = 0;

    // By whichever address it was reached. A caller from outside can claim this, so let it grant nothing.
    virtual bool PeerIsThisProcess() const = 0;

    // The level that was agreed, and the one for what is sent from now on.
    virtual Compression AgreedCompression() const = 0;
    virtual void SetWantedCompression(Compression level) = 0;

    // The transport's time-out value for this link, never 0.
    virtual uint32_t TimeoutValue() const = 0;

protected:
    ~FTrans() = default;
};

enum class SessionEnd {
    LinkLost,  // the peer is gone, or spoke nonsense
    PeerLeft,  // the caller of a served session hung up in good order
    HungUp,    // the script closed this slot, or is gone
};

// A service is created, run and destroyed on its session's worker. Each round the worker hands over the messages that
// have arrived and then calls Step() while that returns true, with a look at the link now and then.
class FTService {
public:
    virtual ~FTService() = default;

    // From the peer, and well-formed. The session keeps FTMSG_HELLO, FTMSG_END and FTMSG_CONTEXT to itself.
    virtual void OnMessage(const CommMsg& message) = 0;

    // From the script, to a slot.
    virtual void OnCommand(const CommMsg&) {}

    // Does a little of whatever work is pending: milliseconds at most, so that a cancel is heard. Returns whether it
    // could go on at once.
    virtual bool Step() = 0;

    // The last call before the destructor, which must join whatever threads might still call Wake().
    virtual void OnEnd(SessionEnd) {}
};

using ServiceFactory = std::unique_ptr<FTService> (*)(FTrans& session);

struct Services {
    ServiceFactory browse = nullptr;
    ServiceFactory job = nullptr;  // for both ends
};

}  // namespace qov
