/*
 * Tests the building blocks of the protocol without a running server: the block codec, group ids,
 * status texts, PEM keys and the connection table. Codec tests pack a record, unpack it and
 * compare the bytes, then damage the block to see it refused. The table tests pass the time in as
 * an argument, so time-outs are checked to the tick without waiting.
 */
#include <gtest/gtest.h>

#include <utility>

#include "common/packing/pack.h"
#include "securityserver/bare_service.h"
#include "securityserver/crypto/pem_text.h"
#include "securityserver/protocol/group_id.h"
#include "securityserver/protocol/texts.h"
#include "support/random_bytes.h"

namespace qov::test {
namespace {

// The table's clock runs in units of 100 nanoseconds, of which a second has ten million.
constexpr uint64_t kSecond = 10'000'000;

KvrLoginParam Alice() {
    return {.flags = KVR_LF_KIND_2, .gstName = "alice", .gstText1 = "correct horse"};
}

// The whole record is compared, including what follows the end of a text in its field. A failed
// unpack counts as different.
template <class Record>
bool Same(const std::optional<Record>& a, const Record& b) {
    return a && std::ranges::equal(BytesOf(*a), BytesOf(b));
}

// Random bytes hardly compress, which makes such a record too large for its block once packed.
template <class Record>
Record Noise() {
    return ReadRecord<Record>(AsBytes(test::RandomBytes(sizeof(Record))));
}

TEST(SecurityProtocol, BlocksArePaddedToTheirAnswerAndUnpackToWhatWasPacked) {
    const KvrBlockCodec codec;
    const auto older = codec.KvrLoginPack({}, 1).value();
    const auto newer = codec.KvrLoginPack({}, 2).value();
    EXPECT_EQ(older.size(), 50u);
    EXPECT_EQ(newer.size(), 290u);
    // Byte 1 holds the number of padding bytes. The newer block is 290 - 50 = 240 bytes longer for
    // the same content, so its count is 240 higher, taken modulo 256 because it is a single byte.
    EXPECT_EQ(newer[1], (older[1] + 240) % 256);
    EXPECT_TRUE(Same(codec.KvrLoginUnpack(newer), KvrLoginParam{}));

    const auto login = codec.KvrLoginPack(Alice(), 3).value();
    EXPECT_EQ(AsText(login).find("horse"), std::string_view::npos);
    EXPECT_TRUE(Same(codec.KvrLoginUnpack(login), Alice()));

    // The zero bytes show that the certificate comes back by its length and is not cut off like a
    // text.
    const std::vector<uint8_t> certificate = {0x30, 0, 0, 7};
    EXPECT_EQ(codec.KvrLoginPackSC(Alice(), certificate, 1)->size(), 1142u);
    const auto card = codec.KvrLoginPackSC(Alice(), certificate, 3).value();
    EXPECT_EQ(card.size(), 1382u);
    EXPECT_EQ(codec.KvrLoginUnpackSC(card).value().certificate, certificate);

    const KvrWinNTCheckParam check = {.anyServer = 1, .data = {1, 2, 3}, .serverName = "ALPHA"};
    const auto credentials = codec.KvrWinNTCheckPack(check).value();
    EXPECT_EQ(credentials.size(), 6363u);
    EXPECT_TRUE(Same(codec.KvrWinNTCheckUnpack(credentials), check));
}

TEST(SecurityProtocol, TheOlderFormIsPlainRunLengthData) {
    std::vector<uint8_t> block(500);
    // The packed data starts at offset 6, behind six zero bytes, and the block is then cut to what
    // was written. There is no padding and no encryption to undo.
    block.resize(6 + KJPack(nullptr, KJ_PACK_RLE, std::span(block).subspan(6), BytesOf(Alice())).value());
    EXPECT_TRUE(Same(KvrBlockCodec().KvrLoginUnpack(block), Alice()));
}

TEST(SecurityProtocol, ABlockThatIsCutShortForeignOrTooLargeIsAFailure) {
    const KvrBlockCodec codec;
    auto block = codec.KvrLoginPack(Alice(), 3).value();
    // Takes the padding count out of byte 1, sets it to 0 and cuts that many bytes off the end. A
    // block of 290 bytes with 100 of padding would shrink to 190, all of them needed, so that each
    // shorter length in the loop must fail.
    block.resize(block.size() - std::exchange(block[1], 0));
    ASSERT_TRUE(codec.KvrLoginUnpack(block));
    for (size_t length = 0; length < block.size(); ++length)
        EXPECT_FALSE(codec.KvrLoginUnpack(ByteView(block).first(length))) << length;

    // A wrong key may by chance give data that unpacks, so the test asks only that the result is
    // not Alice's record.
    EXPECT_FALSE(Same(KvrBlockCodec(Noise<KvrKeyingBlock>()).KvrLoginUnpack(block), Alice()));
    block[1] = 255;
    EXPECT_FALSE(codec.KvrLoginUnpack(block)) << "more padding than bytes";

    EXPECT_FALSE(codec.KvrLoginPack(Noise<KvrLoginParam>(), 3));
    EXPECT_FALSE(codec.KvrWinNTCheckPack(Noise<KvrWinNTCheckParam>()));
}

TEST(SecurityProtocol, GroupIdsDifferInTheirBytesBeforeTheirPrefix) {
    const KvrGroupId id = KvrMakeGroupId("00112233445566778899aabbccddeeff", 7);
    EXPECT_EQ(KvrGroupIdText(id), "00112233445566778899AABBCCDDEEFF");

    KvrGroupId other = id;
    other.tag = 0;
    EXPECT_EQ(KvrCompareGroupId(id, other), 0u);
    other.prefix = 8;
    EXPECT_EQ(KvrCompareGroupId(id, other), KVR_ERR_WRONG_PREFIX);
    // The prefix still differs at this point, so the result shows that a difference in the bytes
    // is reported ahead of one in the prefix.
    other.bytes[29] = 1;
    EXPECT_EQ(KvrCompareGroupId(id, other), KVR_ERR_WRONG_GROUPID);
}

TEST(SecurityProtocol, UnknownStatesAndCodesHaveTexts) {
    EXPECT_EQ(KvrEntryStatusText({.state = 7}), "INVALID STATE.");
    EXPECT_EQ(KvrErrorText(KVR_ERR_NO_ANSWER), "Unknown error : 0x500e.");
}

TEST(SecurityProtocol, APastedPublicKeyIsStillTheSameKey) {
    const std::string& key = GroupKeys().publicKey;
    // Each line end becomes two CRLF pairs and a further LF, and there is text on both sides of
    // the key, much as mail programs leave it.
    const std::string pasted = "Here it is: " + RSACryptoReplaceAll(key, "\n", "\r\n\r\n\n") + "Regards";
    EXPECT_EQ(RSACryptoNormalizePem(pasted), key);
    EXPECT_EQ(RSACryptoPemBody(pasted).value(), RSACryptoPemBody(key).value());
    EXPECT_EQ(IsPublicKeyValid(pasted), kRsaOk);

    const std::string cut = key.substr(0, key.find("-----END"));
    EXPECT_FALSE(RSACryptoPemBody(cut));
    for (const std::string& text : {std::string(), cut, GroupKeys().privateKey})
        EXPECT_NE(IsPublicKeyValid(text), kRsaOk) << text;
}

TEST(SecurityProtocol, APrivateKeyNeedsItsPassPhrase) {
    RsaKey key;
    ASSERT_EQ(key.SetPrivateKeyFromBuffer(GroupKeys().privateKey, "Qbzt"), kRsaOk);
    EXPECT_NE(key.SetPrivateKeyFromBuffer(GroupKeys().privateKey, "wrong"), kRsaOk);
    std::vector<uint8_t> out = {1};
    // The failed load has also dropped the key that was loaded before it, and the failed call
    // empties the output instead of leaving the old byte there.
    EXPECT_EQ(key.PrivateEncrypt(AsBytes("text"), out), kRsaNoKey);
    EXPECT_TRUE(out.empty());
}

TEST(SecurityProtocol, APeerIsLostAfterExactlyTheTimeOut) {
    BareService server;
    ASSERT_TRUE(server.table.Store(PeerRecord("PEER", KVR_STATE_RUNNING), 100 * kSecond));
    // The time given is 50 seconds before the peer was last heard. An unsigned difference would
    // wrap to a huge age and lose the peer.
    EXPECT_TRUE(server.table.KvrCheckLostConnections(50 * kSecond, 10).empty()) << "the clock was set back";
    EXPECT_TRUE(server.table.KvrCheckLostConnections(110 * kSecond - 1, 10).empty());
    EXPECT_EQ(server.table.KvrCheckLostConnections(110 * kSecond, 10).size(), 1u);
    EXPECT_EQ(server.table.ListVersion(), 1u);
    EXPECT_EQ(server.table.KvrCountActive(), 0u);
}

TEST(SecurityProtocol, AFullTableGivesUpOnlyAnUnlistedServerThatIsNotRunning) {
    BareService server;
    ConnectionTable& table = server.table;
    table.MarkListed(std::vector<std::string>{"self", "LISTED"});
    for (char name = 'A'; name < 'A' + 9; ++name)
        ASSERT_TRUE(table.Store(PeerRecord({&name, 1}, KVR_STATE_RUNNING), 0));
    EXPECT_FALSE(table.Store(PeerRecord("NEW", KVR_STATE_RUNNING), 0));

    // The lower-case name finds the entry of C and marks it as stopped. That makes room, and NEW
    // must then get the very same index.
    const uint16_t stopped = table.Store(PeerRecord("c", KVR_STATE_NOT_RUNNING), 0).value().index;
    EXPECT_EQ(table.Store(PeerRecord("NEW", KVR_STATE_RUNNING), 0).value().index, stopped);
}

}  // namespace
}  // namespace qov::test
