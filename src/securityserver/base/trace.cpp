#include "securityserver/base/trace.h"

#include <atomic>

#include "common/basics/fixed_text.h"

namespace qov {
namespace {

constexpr const char* kLevelNames[] = {"INF", "INF", "REQ", "ERR", "CRITICAL ERROR"};
constexpr size_t kLongestLine = 1023;

std::atomic<KvrTraceSink*> currentSink;
std::atomic<bool> traceAll;

bool IsControl(unsigned char c) {
    return c < ' ' || c == '\x7F';
}

}  // namespace

KvrTraceSink* KvrSetTraceSink(KvrTraceSink* sink) {
    return currentSink.exchange(sink);
}

void KvrSetTraceAll(bool on) {
    traceAll = on;
}

void KvrTrace(KvrLevel level, const char* format, ...) {
    KvrTraceSink* const sink = currentSink;
    if (!sink)
        return;
    const bool always = level != KvrLevel::Detail && level != KvrLevel::Request;
    const bool toTransport = (always || traceAll) && sink->TransportTraces();
    if (!toTransport && !sink->PageOpen(level))
        return;

    va_list arguments;
    va_start(arguments, format);
    std::string line = KvrPrintable(FormatList(format, arguments));
    va_end(arguments);
    if (level != KvrLevel::Request)
        line = Format("\r\n\r\n[KVR:%s %s KVR]", kLevelNames[static_cast<size_t>(level)], line.c_str());
    line.resize(std::min(line.size(), kLongestLine));

    if (toTransport)
        sink->ToTransport(line);
    sink->ToPage(level, line);
}

void KvrTraceAddress(KvrLevel level, const char* label, const KvrAddress& server) {
    KvrTrace(level, "%s", label);
    KvrTrace(level, "pKvrAddress->Name  : %s", std::string(FieldText(server.name)).c_str());
    KvrTrace(level, "pKvrAddress->Flags : 0x%x", server.flags);
}

void KvrTracePlain(const char* format, ...) {
    if (KvrTraceSink* const sink = currentSink; sink && sink->TransportTraces()) {
        va_list arguments;
        va_start(arguments, format);
        const std::string text = FormatList(format, arguments);
        va_end(arguments);
        sink->ToTransport(text);
    }
}

std::string KvrPrintable(std::string_view text) {
    std::string printable(text);
    std::ranges::replace_if(printable, IsControl, ' ');
    return printable;
}

void KvrTraceToDebugger(const std::string& text) {
    if (KvrTraceSink* const sink = currentSink)
        sink->ToDebugger(text);
}

}  // namespace qov
