// qovhost serve: the Host role.
#include <algorithm>

#include "commands.h"
#include "message_loop.h"
#include "module.h"

namespace qovhost {
namespace {

// The results of a job: done, or refused for want of a right.
constexpr uint32_t kJobDone = 0;
constexpr uint32_t kNoReadRight = 14;
constexpr uint32_t kNoWriteRight = 15;

QovRights ParseRights(std::string_view list) {
    QovRights granted{};
    for (size_t start = 0; start <= list.size();) {
        const std::string_view word = list.substr(start, list.find(',', start) - start);
        if (word == "read")
            granted.rights |= QOV_RIGHT_READ;
        else if (word == "write")
            granted.rights |= QOV_RIGHT_WRITE;
        else if (word == "run")
            granted.rights2 |= QOV_RIGHT2_RUN;
        else if (word != "none")
            throw Mistake("unknown right \"" + std::string(word) + "\": use read, write, run or none");
        start += word.size() + 1;
    }
    return granted;
}

// What became of a program that the peer asked to run.
std::string JobText(const QovAppMsg& message) {
    const std::string program = message.job.text;
    const uint32_t result = message.job.result;
    if (result == kNoReadRight || result == kNoWriteRight)
        return "asked to run " + program + ": refused";
    if (result != kJobDone)
        return "a job failed: " + program + ": " + QovErrorString(result) + " (" + std::to_string(result) + ')';
    return "started a job: " + program;
}

void Report(QovAppMsg& message) {
    const auto print = [&](const std::string& what) { PrintLine(EndpointText(PeerOf(message)) + ' ' + what); };
    const auto refuse = [&](const std::string& what) { print("asked " + what + ": refused"); };

    switch (message.command) {
    case QOV_CMD_PEER: print(message.value ? "connected" : "left"); break;
    case QOV_CMD_JOB: print(JobText(message)); break;
    case QOV_CMD_LOGOFF: refuse("to log off"); break;
    case QOV_CMD_RESTART: refuse("to restart"); break;
    case QOV_CMD_POWEROFF: refuse("to power off"); break;
    case QOV_CMD_LOCK: refuse("to lock the workstation"); break;
    case QOV_CMD_PEER_COMMAND: refuse(std::string("for the user command \"") + message.text + '"'); break;
    }
}

void PXR_CALL ReportOtherVersion(const PxrAddress* caller, uint32_t) {
    PrintLine(EndpointText(*caller) + " speaks another version of the link protocol: refused");
}

}  // namespace

int Serve(Arguments& arguments) {
    const PxrAddress address = RequireEndpoint(arguments.Option("--listen").value_or("127.0.0.1"));
    const QovRights rights = ParseRights(arguments.Option("--rights").value_or("read"));
    arguments.Finish();

    StartModule({.role = QOV_ROLE_HOST, .peerRights = rights, .onMessage = Report});
    OnInterrupt([] { Quit(0); });
    PxrSetVersionNotice(ReportOtherVersion);
    Listen(address);
    return RunMessageLoop();
}

}  // namespace qovhost
