// A Host that serves many rounds, and the settings of a longer run.
#pragma once

#include <cstdlib>
#include <string>

#include "support/process.h"
#include "support/wait.h"

namespace qov::test {

inline uint32_t Setting(const char* variable, uint32_t usual) {
    const char* const text = std::getenv(variable);
    return text ? std::strtoul(text, nullptr, 10) : usual;
}

inline std::string ConnectLine(const std::string& address, const char* compression) {
    return "CONNECT /Mode=CommProfile /Profile=TCP /Name=\"" + address + "\" /Compression=" + compression + '\n';
}

class SoakHost : public HostProcess {
public:
    explicit SoakHost(const std::string& program) : HostProcess("read,write", "127.0.0.1:0", program) {}

    size_t Visits() const { return Count(" connected\n"); }

    // A Host says that a peer has left when the files of its last session are settled.
    [[nodiscard]] bool WaitUntilAlone(size_t leastVisits) const {
        return WaitUntil([&] {
            const size_t departures = Count(" left\n");
            return !Running() || (departures >= leastVisits && departures == Visits());
        });
    }

private:
    size_t Count(std::string_view word) const {
        const std::string text = Output();
        size_t count = 0;
        for (size_t at = text.find(word); at != text.npos; at = text.find(word, at + 1))
            ++count;
        return count;
    }
};

}  // namespace qov::test
