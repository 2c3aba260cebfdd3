// The security server's diagnostic lines, and who gets which.
#pragma once

#include <string>

#include "common/basics/strings.h"
#include "qov/security.h"

namespace qov {

enum class KvrLevel { Detail, Info, Request, Error, Critical };

class KvrTraceSink {
public:
    virtual bool TransportTraces() const = 0;
    virtual void ToTransport(const std::string& text) = 0;
    virtual void ToDebugger(const std::string& text) = 0;
    virtual bool PageOpen(KvrLevel level) const = 0;
    virtual void ToPage(KvrLevel level, const std::string& line) = 0;

protected:
    ~KvrTraceSink() = default;
};

// Without a sink every line is dropped. Returns the sink before.
KvrTraceSink* KvrSetTraceSink(KvrTraceSink* sink);

// The "LogPxr" setting: detail and request lines go to the transport's trace too.
void KvrSetTraceAll(bool on);

// One line, whatever a peer has put into the arguments: control characters become blanks.
QOV_PRINTF(2, 3) void KvrTrace(KvrLevel level, const char* format, ...);
void KvrTraceAddress(KvrLevel level, const char* label, const KvrAddress& server);

// Without a frame, to the transport's trace alone. It keeps the format's line ends, so what a peer or a certificate
// has said goes through KvrPrintable first.
QOV_PRINTF(1, 2) void KvrTracePlain(const char* format, ...);

// The text with its control characters made blanks, as KvrTrace shows every line: it can neither end nor forge one.
std::string KvrPrintable(std::string_view text);

void KvrTraceToDebugger(const std::string& text);

}  // namespace qov
