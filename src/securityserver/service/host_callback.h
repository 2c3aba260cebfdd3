// What the server tells and asks its hosting application. Any thread may use it.
#pragma once

#include <mutex>
#include <optional>
#include <span>

#include "common/basics/bytes.h"
#include "qov/security.h"

namespace qov {

class HostCallback {
public:
    // The callback, its context and the host's further value: from one setup, and into another.
    void Set(const KvrSetup& setup);
    void CopyTo(KvrSetup& setup) const;
    bool IsSet() const;

    void StatusClosed() const;
    void ServerError(uint32_t error) const;
    void ListRows(uint16_t index, std::span<const KvrListRow> rows) const;
    void RightsQuery() const;
    void ServerEnded() const;

    // The host's verdict; nothing when there is no host to ask.
    std::optional<uint32_t> CheckCredentials(KvrWinNTCheckParam& check) const;

    // Fills the extension with the start of the answer text; what does not fit is left with the host.
    enum class Packed { ByTicket, Inline, TextMissing };
    Packed KvrPackMoreData(const KvrAnswerTexts& texts, KvrMoreData& extension) const;
    void KvrGetMoreData(KvrMoreDataArea& area) const;

private:
    bool Send(KvrCallbackBlock& block) const;

    mutable std::mutex mutex_;
    KvrCallback callback_ = nullptr;
    uint32_t context_ = 0;
    uint32_t hostValue_ = 0;
};

}  // namespace qov
