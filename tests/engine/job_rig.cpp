#include "job_rig.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/job/job_service.h"
#include "support/wait.h"

namespace qov::test {

void MessageQueue::AddSndBuffer(FTMsgCode code, ByteView bytes) {
    if (code != FTMSG_END)
        emplace_back(CommMsg{code, bytes.subspan(kMsgHeaderSize)});
}

RigEnd::RigEnd(bool slot) : slot_(slot) {
    granted.rights = kOwnAbilities | Right::Read | Right::Write;
    granted.rights2 = Right2::Run;
    granted.features = kOwnFeatures;
    service = MakeJobService(*this);
}

void RigEnd::End(SessionEnd why) {
    service->OnEnd(why);
    service.reset();
}

JobRig::JobRig() {
    guest.peerHello = &host.granted;
    host.peerHello = &guest.granted;
}

void JobRig::Start(JobFlags flags, const std::string& source, const std::string& target, QovDateTime dateFilter) {
    Command(JobStartMsg{RigEnd::kSlotId, flags, 0, dateFilter, source, target});
}

bool JobRig::Turn() {
    bool busy = Pass(guest, host) | Pass(host, guest) | Listen();
    for (RigEnd* end : {&guest, &host})
        busy |= (end->service && end->service->Step()) || !end->toPeer.empty() || !end->toScript.empty();
    return busy;
}

void JobRig::Settle() {
    while (Turn()) {
    }
}

void JobRig::RunUntil(const std::function<bool()>& condition) {
    EXPECT_TRUE(WaitUntil([&] {
        while (!condition() && Turn()) {
        }
        return condition();
    }));
}

void JobRig::RunUntilPassed(FTMsgCode code, size_t count) {
    RunUntil([&] { return Count(code) >= count; });
}

StoredMsg JobRig::Await(FTMsgCode code) {
    const auto find = [&] { return std::ranges::find(heard, code, &StoredMsg::code); };
    RunUntil([&] { return find() != heard.end(); });
    Settle();
    if (find() == heard.end())
        return StoredMsg({});
    const StoredMsg message = *find();
    heard.erase(find());
    return message;
}

QovResult JobRig::Run(JobFlags flags, const std::string& source, const std::string& target) {
    Start(flags, source, target);
    return Result().result;
}

size_t JobRig::Count(FTMsgCode code) const {
    return static_cast<size_t>(std::ranges::count(wire, code, &StoredMsg::code));
}

size_t JobRig::Bytes(FTMsgCode code) const {
    size_t total = 0;
    for (const StoredMsg& message : wire)
        total += message.code == code ? message.body.size() : 0;
    return total;
}

std::vector<StatusMsg> JobRig::Reports(LogType kind) const {
    std::vector<StatusMsg> reports;
    for (const StoredMsg& message : heard) {
        if (message.code == FTMSG_STATUS && message.View().As<StatusMsg>().kind == kind)
            reports.push_back(message.View().As<StatusMsg>());
    }
    return reports;
}

bool JobRig::Pass(RigEnd& from, RigEnd& to) {
    if (from.toPeer.empty())
        return false;
    StoredMsg message = std::move(from.toPeer.front());
    from.toPeer.pop_front();
    if (tamper)
        tamper(message);
    if (to.service)
        to.service->OnMessage(message.View());
    wire.push_back(std::move(message));
    return true;
}

bool JobRig::Listen() {
    const bool any = !guest.toScript.empty();
    for (; !guest.toScript.empty(); guest.toScript.pop_front()) {
        heard.push_back(guest.toScript.front());
        if (heard.back().code == FTMSG_QUESTION || heard.back().code == FTMSG_FILE_STATE) {
            questions.push_back(heard.back().View().As<ResultBlock>());
            Command(answer);
        }
    }
    return any;
}

}  // namespace qov::test
