/*
 * Turns the service's events and questions into callback blocks and passes them to the one
 * function that the host has registered through Set. Send is the common way out: it adds the
 * context and makes the call, and the host's answers come back in the same block. Answer texts too
 * long for one reply are left with the host under a ticket by KvrPackMoreData, and KvrGetMoreData
 * later fetches them piece by piece.
 */
#include "securityserver/service/host_callback.h"

#include <algorithm>
#include <vector>

#include "securityserver/base/callback_block.h"

namespace qov {
namespace {

constexpr uint32_t kStoredAnswerLifetimeMs = 60'000;
constexpr uint16_t kMoreFollows = 1;

// Puts a 32-bit length before each text, so that the two can be told apart again: "abc" and an
// empty text take 4 + 3 + 4 = 11 bytes.
std::vector<uint8_t> JoinTexts(std::string_view first, std::string_view second) {
    std::vector<uint8_t> joined(2 * sizeof(uint32_t) + first.size() + second.size());
    ByteWriter writer(joined);
    for (const std::string_view text : {first, second}) {
        writer(static_cast<uint32_t>(text.size()));
        writer.rest(AsBytes(text));
    }
    return joined;
}

}  // namespace

// All three change under one lock, so Send cannot pair one setup's callback with another's
// context.
void HostCallback::Set(const KvrSetup& setup) {
    const std::scoped_lock lock(mutex_);
    callback_ = setup.callback;
    context_ = setup.context;
    hostValue_ = setup.hostValue;
}

void HostCallback::CopyTo(KvrSetup& setup) const {
    const std::scoped_lock lock(mutex_);
    setup.callback = callback_;
    setup.context = context_;
    setup.hostValue = hostValue_;
}

bool HostCallback::IsSet() const {
    const std::scoped_lock lock(mutex_);
    return callback_ != nullptr;
}

bool HostCallback::Send(KvrCallbackBlock& block) const {
    std::unique_lock lock(mutex_);
    const KvrCallback callback = callback_;
    // Commands above KVR_CB_RIGHTS_QUERY get a context of 0.
    block.context = block.command <= KVR_CB_RIGHTS_QUERY ? context_ : 0;
    // The host is called without the lock, so it may use this object from within the callback, and
    // a slow host does not hold up other threads. A call already under way may thus still reach
    // the previous callback after Set.
    lock.unlock();

    if (callback)
        callback(&block);
    // Tells only that there was a callback to call, not that the host did anything; its verdict
    // has to be read from the block.
    return callback != nullptr;
}

void HostCallback::StatusClosed() const {
    Send(*NewCallbackBlock(KVR_CB_STATUS_CLOSED));
}

void HostCallback::ServerError(uint32_t error) const {
    const auto block = NewCallbackBlock(KVR_CB_SERVER_ERROR);
    block->x.error = error;
    Send(*block);
}

void HostCallback::ListRows(uint16_t index, std::span<const KvrListRow> rows) const {
    const auto block = NewCallbackBlock(KVR_CB_LIST_ROWS);
    // Rows beyond KVR_MAX_LIST_ROWS are dropped, and the copy below uses the reduced count.
    block->x.list.count = static_cast<uint8_t>(std::min<size_t>(rows.size(), KVR_MAX_LIST_ROWS));
    block->x.list.index = index;
    std::copy_n(rows.begin(), block->x.list.count, block->x.list.rows);
    Send(*block);
}

void HostCallback::RightsQuery() const {
    Send(*NewCallbackBlock(KVR_CB_RIGHTS_QUERY));
}

void HostCallback::ServerEnded() const {
    Send(*NewCallbackBlock(KVR_CB_WINNT_CHECK_POST));
}

// Empty when no host is registered, which differs from a refusal. The block points to the caller's
// parameters, so they must outlive the call.
std::optional<uint32_t> HostCallback::CheckCredentials(KvrWinNTCheckParam& check) const {
    const auto block = NewCallbackBlock(KVR_CB_WINNT_CHECK_POST);
    block->x.check.param = &check;
    // Only a host that has checked and says 0 accepts: one that ignores the command, or fails, refuses.
    block->x.check.result = KVR_ERR_WINNT_CHECK;
    if (!Send(*block))
        return {};
    return uint32_t{block->x.check.result};
}

HostCallback::Packed HostCallback::KvrPackMoreData(const KvrAnswerTexts& texts, KvrMoreData& extension) const {
    if (!texts.text1 || !texts.text2)
        return Packed::TextMissing;

    const std::vector<uint8_t> whole = JoinTexts(texts.text1, texts.text2);
    extension = {};
    extension.totalLength = static_cast<uint32_t>(whole.size());
    // If a piece held 100 bytes, an answer of 250 would put its first 100 here and give a
    // totalLength of 250. Equal lengths mean that nothing is left to fetch.
    extension.pieceLength = static_cast<uint32_t>(std::min(whole.size(), sizeof extension.piece));
    std::copy_n(whole.begin(), extension.pieceLength, extension.piece);
    if (extension.pieceLength == extension.totalLength)
        return Packed::Inline;

    const auto block = NewCallbackBlock(KVR_CB_STORE_DATA);
    // Points to a local vector, so the host has to copy the data before its callback returns.
    block->x.store.data = whole.data();
    block->x.store.length = extension.totalLength;
    block->x.store.lifetime = kStoredAnswerLifetimeMs;
    Send(*block);
    std::ranges::copy(block->x.store.ticket, extension.ticket);
    extension.more = kMoreFollows;
    return Packed::ByTicket;
}

void HostCallback::KvrGetMoreData(KvrMoreDataArea& area) const {
    // Any other value leaves the answer untouched.
    if (area.more != kMoreFollows)
        return;

    KvrMoreData& answer = area.answer;
    const auto block = NewCallbackBlock(KVR_CB_FETCH_DATA);
    std::ranges::copy(area.ticket, block->x.fetch.ticket);
    block->x.fetch.position = area.position;
    // Goes in as the room in the piece and comes back as the number of bytes delivered.
    block->x.fetch.size = sizeof answer.piece;
    block->x.fetch.piece = answer.piece;

    // Must come before Send, because the host writes directly into this answer's piece.
    answer = {};
    answer.more = KVR_CB_FETCH_DATA;
    // A size larger than the piece counts as a failure. Every failure leaves the pieceLength at 0
    // and the ticket empty, while the more field is set either way.
    if (Send(*block) && block->result == 0 && block->x.fetch.size <= sizeof answer.piece) {
        std::ranges::copy(area.ticket, answer.ticket);
        answer.position = block->x.fetch.position;
        answer.pieceLength = block->x.fetch.size;
    }
}

}  // namespace qov
