#include <gmock/gmock.h>

#include <cstring>

#include "engine/app/options.h"
#include "engine/app/shared_area.h"
#include "engine/app/validators.h"
#include "engine/fake_application.h"

namespace qov {
namespace {

using test::FakeApplication;

constexpr PeerAddress kPeer{11, 0, {127, 0, 0, 1, 2, 3}};

TEST(Application, WithoutACallbackEveryAnswerIsTheDefault) {
    StoreInitBlock({.callbackMask = ~0u});
    EXPECT_EQ(PostUserGetRights(kPeer).rights, 0x300u);
    EXPECT_EQ(PostUserLogoff(kPeer), 0u);
    EXPECT_EQ(PostUserPeerCommand(kPeer, "text"), 0u);
    EXPECT_NE(PostUserOptions(GetDesktopWindow()), 0u);  // which keeps the sheet closed
    EXPECT_TRUE(PostUserGetTransports().empty());
    EXPECT_FALSE(PostUserConnectText("a.kjc", nullptr));
}

TEST(Application, OnlyAnApplicationThatWasAskedCanLetTheOptionsSheetOpen) {
    StoreInitBlock({.callbackMask = ~0u});
    EXPECT_NE(PostUserOptions(nullptr), 0u);

    FakeApplication app;
    EXPECT_NE(PostUserOptions(GetDesktopWindow()), 0u);
    app.AnswerWith([](QovAppMsg& message) { return message.value = 0, 0; });
    EXPECT_EQ(PostUserOptions(GetDesktopWindow()), 0u);
    app.AnswerWith([](QovAppMsg& message) { return message.value = 0, 1234; });
    EXPECT_NE(PostUserOptions(GetDesktopWindow()), 0u);
    EXPECT_NE(PostUserOptions(GetDesktopWindow()), 0u);  // the session is lost, and the question goes nowhere
    app.AnswerWith(nullptr);
    PostUserGetTransports();
}

TEST(Application, TheMaskSilencesItsGroupsOnly) {
    FakeApplication app(0);
    app.Grant({});
    const QovRights rights = PostUserGetRights(kPeer);
    EXPECT_EQ(std::pair(+rights.rights, +rights.rights2), std::pair(0x300u, 0x800u));
    EXPECT_EQ(PostUserStatus(kPeer, "line"), 0u);
    PostUserLogoff(kPeer);
    EXPECT_EQ(app.Take(QOV_CMD_LOGOFF).size(), 1u);

    EXPECT_EQ(QovSetCallBackMask(QOV_MASK_RIGHTS), 0u);
    EXPECT_EQ(PostUserGetRights(kPeer).rights, 0u);
}

TEST(Application, MessagesCarryTheirHeaderAndBringBackAnswers) {
    FakeApplication app;
    app.AnswerWith([](QovAppMsg& message) { return message.status.line = 42, 0; });
    EXPECT_EQ(PostUserStatus(kPeer, std::string(2000, 'x')), 42u);

    const QovAppMsg status = app.Take(QOV_CMD_STATUS).at(0);
    const uint8_t head[] = {0, 1, 0xDE, 0xC0, 0, 0, 3, 0, 11, 0, 127, 0, 0, 1, 2, 3, 20, 0xFF, 0xFF, 0xFF, 0xFF, 'x'};
    EXPECT_EQ(std::memcmp(&status, head, sizeof head), 0);
    EXPECT_EQ(status.payload[QOV_PAYLOAD_SIZE - 1], 0);

    PostUserError(kPeer, FileDirection::Sending, "C:\\a", QovResult::IoError, 5);
    EXPECT_STREQ(app.Take(QOV_CMD_ERROR).at(0).error.text, "Error : C:\\a. Error code : 80, Extended error code : 5");
    PostUserProgress(kPeer, QOV_PROGRESS_BYTES, "a", 10, 3);
    EXPECT_EQ(+app.Take(QOV_CMD_PROGRESS).at(0).progress.bytes.done, 7u);
    PostUserSavePaths("C:\\", "D:\\", 9);
    EXPECT_EQ(+app.Take(QOV_CMD_SAVE_PATHS).at(0).context, 9u);
}

TEST(Application, ALostSessionGrantsNothingAndRefusesRequestsUntilTheNextBegins) {
    FakeApplication app;
    app.AnswerWith([](QovAppMsg&) { return 1234; });
    EXPECT_EQ(PostUserGetRights(kPeer).rights, 0u);

    app.AnswerWith(nullptr);
    EXPECT_EQ(PostUserStatus(kPeer, "dropped", 7), 0u);
    EXPECT_TRUE(app.Take(QOV_CMD_STATUS).empty());
    for (const auto request : {PostUserLogoff, PostUserRestart, PostUserPowerOff, PostUserLockWorkstation})
        EXPECT_EQ(request(kPeer), 1234u);
    EXPECT_FALSE(PostUserConnectText("a.kjc", nullptr));

    PostUserGetTransports();
    EXPECT_EQ(PostUserRestart(kPeer), 0u);
}

TEST(Application, TransportsAreTheBuiltInOnesUnlessItNamesItsOwn) {
    FakeApplication app;
    const auto builtIn = PostUserGetTransports();
    ASSERT_EQ(builtIn.size(), 12u);
    EXPECT_STREQ(builtIn[4].name, "Capi 1");
    EXPECT_EQ(builtIn[4].id, 6);

    app.AnswerWith([](QovAppMsg& message) { return message.transports[0] = {"Pigeon", 99}, 0; });
    EXPECT_EQ(PostUserGetTransports().size(), 1u);
}

TEST(Application, AHostNameIsNeverCutIntoAnother) {
    FakeApplication app;
    EXPECT_TRUE(PostUserConnect({.profile = "TCP", .host = std::string(32, 'h')}, nullptr));
    EXPECT_FALSE(PostUserConnect({.profile = "TCP", .host = std::string(33, 'h')}, nullptr));
    EXPECT_EQ(app.Take(QOV_CMD_CONNECT).size(), 1u);
}

TEST(Application, SpecialRightsReachOnlyTheirOwnFiles) {
    EXPECT_TRUE(InventoryValidateDelete(Right2::Inventory, "%temp%\\invcuitm.xml"));
    EXPECT_FALSE(InventoryValidateDelete(Right2::Run, "%TEMP%\\InvCuItm.xml"));
    EXPECT_FALSE(InventoryValidateCopyToHost(Right2::Inventory, "%TEMP%\\x\\..\\InvCuItm.xml"));
    EXPECT_FALSE(InventoryValidateCopyFromHost(Right2::Inventory, "%TEMP%\\InvCuItm.xml"));

    const std::string folder = "%rootconfig%MESSAGES";
    for (const char* rest : {"\\a.rtf", "\\", "\\sub\\*.*", "\\a..b"})
        EXPECT_TRUE(SendMessageValidateCopyToHost(Right2::SendMessages, folder + rest)) << rest;
    for (const char* rest : {"", "2\\a", "\\..\\..\\x", "\\a\\..", "\\.. \\x", "\\a/../../x", "\\a:s", "\\%UP%\\x"})
        EXPECT_FALSE(SendMessageValidateCopyToHost(Right2::SendMessages, folder + rest)) << rest;
    EXPECT_FALSE(SendMessageValidateCopyToHost(Right2::Inventory, folder + "\\a.rtf"));
}

TEST(Application, APagesDefaultsLeaveTheOtherOptionsAlone) {
    QovOptions options{.useDelta = 7, .noSavePaths = 1};
    QovOptionsDefault(options, OptionsPage::Layout);
    EXPECT_EQ(options.viewMode, QOV_VIEW_DETAILS);
    EXPECT_EQ(options.useDelta, 7);
    EXPECT_EQ(options.noSavePaths, 1);
    EXPECT_EQ(+options.windowRect.width, 0);
}

TEST(Application, TheSharedAreaIsFoundByRole) {
    EXPECT_FALSE(QovSharedAreaOpen(SharedAreaMode::Open, KJ_ROLE_STUDENT));
    auto* const owner = static_cast<char*>(QovSharedAreaOpen(SharedAreaMode::Create, KJ_ROLE_TEACHER));
    auto* const visitor = static_cast<char*>(QovSharedAreaOpen(SharedAreaMode::Open, KJ_ROLE_STUDENT));
    ASSERT_TRUE(owner && visitor);
    EXPECT_FALSE(QovSharedAreaOpen(SharedAreaMode::Open, KJ_ROLE_GUEST));
    owner[kSharedAreaSize - 1] = 'x';
    EXPECT_EQ(visitor[kSharedAreaSize - 1], 'x');

    QovSharedAreaClose(visitor);
    QovSharedAreaClose(owner);
    EXPECT_FALSE(QovSharedAreaOpen(SharedAreaMode::Open, KJ_ROLE_STUDENT));
}

}  // namespace
}  // namespace qov
