#include <gtest/gtest.h>

#include "common/basics/strings.h"
#include "engine/wire/browse_messages.h"
#include "engine/wire/file_messages.h"

namespace qov {
namespace {

template <class Body>
std::vector<uint8_t> Encode(const Body& body, FTMsgCode code = Body::kCode) {
    std::array<uint8_t, kMaxMsgSize> buffer;
    buffer.fill(0xEE);
    return {buffer.begin(), buffer.begin() + CommMsgEncode(buffer, code, body)};
}

ByteView BodyOf(const std::vector<uint8_t>& message) {
    return ByteView(message).subspan(kMsgHeaderSize);
}

// Blanks in `expected` only group the digits.
void ExpectBytes(const std::vector<uint8_t>& bytes, std::string expected) {
    std::erase(expected, ' ');
    std::string hex;
    for (const uint8_t byte : bytes)
        hex += Format("%02X", byte);
    EXPECT_EQ(hex, expected);
}

constexpr QovDateTime kDate{.day = 21, .month = 9, .year = 2012, .minute = 30, .hour = 14, .second = 7};
const std::string kDateHex = "1509DC071E0E0007";

TEST(WireFormat, GoldenBytes) {
    ExpectBytes(Encode(FTHelloBody{.platform = 3,
                                   .kind = SessionKind::CommandManager,
                                   .commandManager = true,
                                   .rights = Rights::fromBits(0x3701),
                                   .timeZoneBias = -60,
                                   .rights2 = Right2::Run,
                                   .userContext = 2,
                                   .systemDrive = 3,
                                   .features = kOwnFeatures}),
                "0100 2200 0001 03 02 00 01 01370000 C4FFFFFF 00080000 02000000 03 03000000 00000000000000");
    ExpectBytes(Encode(NoBody{}, FTMSG_END), "0400 0000");
    ExpectBytes(Encode(PathRequest{"C:\\"}, FTMSG_BROWSE), "1200 0800 433A5C00 00000000");
    ExpectBytes(Encode(BrowseReply{ListedItem{kDate, FileAttribute::Folder, 0, "a", "B"}}),
                "1200 0D00" + kDateHex + "10 6100 4200");
    ExpectBytes(Encode(ListReply{ListedItem{kDate, FileAttribute::Archive, 0x200000001, "a"}}),
                "1300 1300" + kDateHex + "20 02000000 01000000 6100");
    ExpectBytes(Encode(ListReply{}), "1300 0000");
    ExpectBytes(Encode(IconReply{}), "1400 0200 0000");
    ExpectBytes(Encode(DeleteReply{DeleteReplyKind::NotAllowed, QovResult::NoWriteRight}),
                "1700 0C00 00000300 0F000000 00000000");
    ExpectBytes(Encode(DeleteRequest{DeleteFlag::Start, "a"}), "1700 0600 01000000 6100");
    ExpectBytes(Encode(DeleteRequest{DeleteFlag::Skip}), "1700 0400 20000000");
    ExpectBytes(Encode(StatusMsg{7, LogType::ReadOpen, QovResult::Ok, 9}),
                "2600 1100 07000000 03000000 00000000 09000000 00");
    ExpectBytes(Encode(AnswerMsg{7, AnswerFlag::AllFiles, kOverwriteAll}), "2A00 0800 07000000 0100F000");
    ExpectBytes(Encode(ResultBlock{7, QovResult::FileExists, 5, 1, JobFlag::Delta, true}, FTMSG_FILE_REPLY),
                "4100 1900 07000000 24000000 05000000 00000000 01000000 80000000 01");
    ExpectBytes(
        Encode(FileBeginMsg{JobFlag::Delta, 1, FileAttribute::ReadOnly, {.write = kDate}, "a"}, FTMSG_FILE_BEGIN),
        "4000 2800 80000000 00000000 01000000 01" + kDateHex + std::string(32, '0') + "6100 00");
    ExpectBytes(Encode(DeltaSignaturesMsg{4096, {{1, 2}}}), "4A00 1000 02000000 00100000 01000000 02000000");
    ExpectBytes(Encode(DeltaCopyRangeMsg{.count = 2, .first = 1}), "4C00 0800 02000000 01000000");
}

TEST(WireFormat, FixedBodiesHaveTheirLengths) {
    const std::pair<std::vector<uint8_t>, size_t> cases[] = {
        {Encode(OpenRequest{}), 42},
        {Encode(OpenReply{}), 38},
        {Encode(PropsReply{}), 901},
        {Encode(RenameRequest{}), 1120},
        {Encode(CountReply{}), 13},
        {Encode(IconReply{IconBits{}}), 802},
        {Encode(VolumesReply{std::vector<VolumeRow>(3)}), 628},
        {Encode(VolumesReply{std::vector<VolumeRow>(kMaxDriveRows)}), 4788},
        {Encode(FoldersReply{.drives = DriveList(2)}), 2600 + 4 + 110},
        {Encode(JobStartMsg{}), 620},
        {Encode(QuestionMsg{}, FTMSG_QUESTION), 58},
        {Encode(SourceListReply{.entry = KJFileEntry{}}), 917},
        {Encode(QovRunRequest{.program = "abc"}), 16 + 560 + 4},
        {Encode(PlainRunRequest{{.program = "abc"}}), 12 + 560 + 4},
    };
    for (const auto& [message, length] : cases)
        EXPECT_EQ(message.size(), kMsgHeaderSize + length) << "code " << int{message[0]};
}

TEST(WireFormat, APathThatDoesNotFitIsNeverCut) {
    EXPECT_FALSE(Encode(JobStartMsg{.source = std::string(299, 'x')}).empty());
    EXPECT_TRUE(Encode(JobStartMsg{.source = std::string(300, 'x')}).empty());
    EXPECT_TRUE(Encode(MkDirRequest{std::string(kMaxBodySize, 'x')}).empty());
    EXPECT_TRUE(Encode(QovRunRequest{.program = "abc", .directory = "C:\\ab"}).empty());

    const auto filled = Encode(QovRunRequest{.program = "abc", .directory = "C:\\a"});
    EXPECT_EQ(CommMsgDecode<QovRunRequest>(BodyOf(filled))->directory, "C:\\a");
}

TEST(WireFormat, TheLengthDecidesWhatIsOptional) {
    const auto entry = Encode(SourceListReply{.entry = KJFileEntry{.name = "a"}});
    EXPECT_EQ(CommMsgDecode<SourceListReply>(BodyOf(entry))->entry->name, "a");
    const auto drives = Encode(SourceListReply{.drives = {{2, 3, "Disk"}}});
    EXPECT_EQ(CommMsgDecode<SourceListReply>(BodyOf(drives))->drives.at(0).name, "Disk");

    StatusMsg opened{.kind = LogType::ReadOpen};
    opened.SetFileSize(0x8100000005);
    const auto status = Encode(opened);
    EXPECT_EQ(BodyOf(status).size(), 18u) << "the top byte is a text with its terminator";
    EXPECT_EQ(CommMsgDecode<StatusMsg>(BodyOf(status))->FileSize(), 0x8100000005u);
    EXPECT_EQ(CommMsgDecode<StatusMsg>(BodyOf(status).first(17))->FileSize(), 0x8100000005u);
    EXPECT_EQ(CommMsgDecode<StatusMsg>(BodyOf(status).first(16))->FileSize(), 5u);
}

TEST(WireFormat, FieldsMustLieWithinTheBody) {
    const std::pair<std::vector<uint8_t>, MsgForm> messages[] = {
        {Encode(FTHelloBody{}), MsgForm::Request},
        {Encode(MkDirRequest{"abc"}), MsgForm::Request},
        {Encode(OpenRequest{}), MsgForm::Request},
        {Encode(DeltaSignaturesMsg{4096, {{1, 2}, {3, 4}}}), MsgForm::Request},
        {Encode(DrivesReply{DriveList(2)}), MsgForm::Reply},
        {Encode(IconReply{IconBits{}}), MsgForm::Reply},
    };
    for (const auto& [message, form] : messages) {
        const auto code = static_cast<FTMsgCode>(message[0]);
        EXPECT_TRUE(CommMsgIsWellFormed({code, BodyOf(message)}, form)) << code;
        EXPECT_FALSE(CommMsgIsWellFormed({code, BodyOf(message).first(BodyOf(message).size() - 1)}, form)) << code;
    }

    const std::vector<uint8_t> ones(620, 0xFF);
    EXPECT_FALSE(CommMsgIsWellFormed({FTMSG_JOB_START, ones}, MsgForm::Request));
    EXPECT_FALSE(CommMsgIsWellFormed({FTMSG_DELTA_SIGNATURES, ones}, MsgForm::Request));
    EXPECT_TRUE(CommMsgIsWellFormed({FTMsgCode{5000}, ones}, MsgForm::Request));
}

}  // namespace
}  // namespace qov
