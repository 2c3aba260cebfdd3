// The TCP port at which a process listens, and what becomes of each connection to it.
#include <algorithm>
#include <array>
#include <atomic>
#include <map>

#include "answering.h"
#include "carriers.h"
#include "profile.h"
#include "requests.h"

using namespace rurov;

namespace {

// Callers that have not proved the key yet. They cost a thread each, so their number is limited; the oldest gives way
// to a new one, or a crowd of idlers could keep paired peers out.
class Strangers {
public:
    void Admit(const std::shared_ptr<SecureStream>& stream) {
        constexpr size_t kMost = 64;
        const std::scoped_lock held(monitor_);
        if (waiting_.size() == kMost) {
            waiting_.front()->Underlying().Abort();
            waiting_.pop_front();
        }
        waiting_.push_back(stream);
    }

    void Forget(const std::shared_ptr<SecureStream>& stream) {
        const std::scoped_lock held(monitor_);
        std::erase(waiting_, stream);
    }

private:
    Monitor monitor_;
    std::deque<std::shared_ptr<SecureStream>> waiting_;
};

// The connections that each machine holds, from its first byte to the end of the link that it carries. Each costs
// threads here, so one machine's share is bounded, or a single paired peer could crowd every other one out. An honest
// machine stays far below it: a file manager with its panes and ten transfer slots, and a few scripts beside it.
class Crowds {
public:
    static constexpr size_t kMostPerMachine = 64;

    using Machine = std::array<uint8_t, PXR_TCP_MACHINE_SIZE>;

    static Machine Of(const PxrAddress& address) {
        Machine machine;
        std::copy_n(address.node, machine.size(), machine.begin());
        return machine;
    }

    [[nodiscard]] bool Enter(const Machine& machine) {
        const std::scoped_lock held(monitor_);
        size_t& count = held_[machine];
        if (count == kMostPerMachine)
            return false;
        ++count;
        return true;
    }

    void Leave(const Machine& machine) {
        const std::scoped_lock held(monitor_);
        if (const auto entry = held_.find(machine); entry != held_.end() && --entry->second == 0)
            held_.erase(entry);
    }

private:
    Monitor monitor_;
    std::map<Machine, size_t> held_;
};

bool Reply(SecureStream& stream, const OpeningReply& reply) {
    return stream.WriteRecord(reply) && stream.Flush();
}

void AnswerLink(const std::shared_ptr<SecureStream>& stream, const Opening& opening, const PxrAddress& from) {
    // The caller is where its connection comes from, port and all: the application's rights and the limits on what
    // one machine may have under way go by that, so it must not be the caller's own word.
    const PxrConnectionRecord peer{.address = from, .isThisProcess = opening.process == ThisProcess()};

    bool replied = false;
    OfferCall(opening.service, peer.address, opening.session, [&](const PxrSessionBlock& session, const Name& name) {
        replied = true;
        const OpeningReply reply{.status = PXR_OK,
                                 .process = ThisProcess(),
                                 .keepAliveSeconds = KeepAliveSeconds(),
                                 .session = session,
                                 .name = name};
        return Reply(*stream, reply) ? MakeTcpLink(stream, peer, name, opening.keepAliveSeconds) : nullptr;
    });
    if (!replied)
        Reply(*stream, {.status = PXR_REFUSED});
}

constinit std::atomic<PxrVersionNotice> versionNotice;

// A trace format that names the caller at `from` and then says `what` of it.
std::string AboutCaller(const PxrAddress& from, const char* what) {
    char endpoint[PXR_ENDPOINT_TEXT_SIZE];
    PxrAddressToEndpoint(&from, endpoint);
    return std::string("\r\nThe caller at ") + endpoint + what;
}

// Says why, so that the caller, and whoever watches this end, can tell it from a broken network. The caller's record
// is of a layout that this end does not know: it is not read to its end, so wait for the caller to close first, lest
// closing with bytes unread take the reply away with it.
void TurnAwayOtherVersion(SecureStream& stream, const PxrAddress& from, uint32_t version) {
    PxrTrace32(AboutCaller(from, " speaks version %08X of the opening exchange, not ours: refused").c_str(), version);
    if (const PxrVersionNotice notice = versionNotice)
        notice(&from, version);

    if (!Reply(stream, {.status = PXR_OTHER_VERSION}))
        return;
    stream.Underlying().EndSending();
    const Deadline deadline = HandshakeDeadline();
    uint8_t ignored[256];
    while (stream.Underlying().Receive(ignored, deadline) > 0) {
    }
}

void Serve(const std::shared_ptr<SecureStream>& stream, const PxrAddress& from) {
    stream->SetDeadline(HandshakeDeadline());
    const bool paired = stream->Handshake(SecureStream::Role::Answerer) == PXR_OK;
    Shared<Strangers>().Forget(stream);

    Opening opening;
    if (!paired || !ReadOpeningRecord(*stream, opening))
        return;
    if (opening.version != Opening::kVersion)
        return TurnAwayOtherVersion(*stream, from, opening.version);
    switch (opening.purpose) {
    case Purpose::Link: AnswerLink(stream, opening, from); break;
    case Purpose::Probe: Reply(*stream, {.status = PXR_OK}); break;
    case Purpose::FindName: AnswerNameQuery(*stream, opening); break;
    case Purpose::Request: AnswerRequest(*stream, opening); break;
    }
}

void TraceCrowdedOut(const PxrAddress& from) {
    PxrTrace16(AboutCaller(from, " has %hu connections here already: refused").c_str(),
               static_cast<uint16_t>(Crowds::kMostPerMachine));
}

// The stream is the connection: when the last of its users lets it go, its machine holds one fewer.
std::shared_ptr<SecureStream> Admitted(std::unique_ptr<Socket> socket, const PxrAddress& from) {
    const Crowds::Machine machine = Crowds::Of(from);
    if (!Shared<Crowds>().Enter(machine)) {
        TraceCrowdedOut(from);
        return nullptr;
    }
    std::unique_ptr<SecureStream> made;
    try {
        made = std::make_unique<SecureStream>(std::move(socket));
    } catch (const std::bad_alloc&) {
        Shared<Crowds>().Leave(machine);
        throw;
    }
    // Should the shared pointer fail, it still calls the deleter.
    return {made.release(), [machine](SecureStream* stream) {
                delete stream;
                Shared<Crowds>().Leave(machine);
            }};
}

bool AcceptOne(Socket& port) try {
    PxrAddress from;
    auto socket = port.Accept(from);
    if (!socket)
        return false;
    const auto stream = Admitted(std::move(socket), from);
    if (!stream)
        return true;
    Shared<Strangers>().Admit(stream);
    if (StartThread([stream, from] { Serve(stream, from); }))
        return true;
    Shared<Strangers>().Forget(stream);
    return false;
} catch (const std::bad_alloc&) {
    return false;
}

[[noreturn]] void AcceptForever(Socket& port) {
    constexpr DWORD kPauseAfterFailure = 100;  // what ran out is not back at once
    for (;;) {
        if (!AcceptOne(port))
            Sleep(kPauseAfterFailure);
    }
}

// The name by which peers can call this process: the profile's Name, or else the computer's.
void AddOwnName() {
    std::string text = TransportSetting("Name");
    char computer[MAX_COMPUTERNAME_LENGTH + 1];
    if (DWORD length = sizeof computer; text.empty() && GetComputerNameA(computer, &length))
        text = computer;
    if (text.empty() || text.size() > PXR_NAME_SIZE)
        return;
    Name name;
    PxrPrepareName(text.c_str(), name.data());
    AddName(name);
}

}  // namespace

void PXR_CALL PxrSetVersionNotice(PxrVersionNotice notice) {
    versionNotice = notice;
}

uint8_t PXR_CALL PxrListenOn(PxrAddress* address) try {
    static constinit Monitor opening;
    static constinit bool listening = false;
    const std::scoped_lock held(opening);
    if (listening || address->type != PXR_ADDRESS_TCP)
        return PXR_BAD_BLOCK;
    if (!LoadPairingKey())
        return PXR_NO_KEY;

    const auto port = std::make_shared<Socket>();
    if (!port->Listen(*address))
        return PXR_ADDRESS_IN_USE;
    AddOwnName();
    listening = StartThread([port] { AcceptForever(*port); });
    return listening ? PXR_OK : PXR_NO_RESOURCES;
} catch (const std::bad_alloc&) {
    return PXR_NO_RESOURCES;
}
