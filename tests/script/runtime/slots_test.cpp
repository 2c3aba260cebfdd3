#include <future>

#include "../script_fixture.h"

namespace qov::test {
namespace {

class ScriptSlots : public ScriptFixture {
protected:
    static uint32_t Settle(uint32_t id) {
        EXPECT_TRUE(WaitUntil([id] { return QovScriptExecute(id, "GET STATUS") != QOV_SCRIPT_RUNNING; }));
        return QovScriptExecute(id, "get status");
    }

    static uint32_t Open() {
        const uint32_t id = QovScriptExecute(QOV_SCRIPT_NO_PROMPTS, " script now");
        EXPECT_EQ(Settle(id), 0u);
        return id;
    }

    static ScriptSlot& Slot(uint32_t id) { return *reinterpret_cast<ScriptSlot*>(id); }

    static void Close(uint32_t id) {
        EXPECT_EQ(QovScriptExecute(id, "SCRIPTEND"), 0u);
        EXPECT_TRUE(WaitUntil([id] { return Slot(id).scriptId == 0; }));
    }
};

TEST_F(ScriptSlots, ThereAreTenAndAnEndedOneIsUsedAgain) {
    std::vector<uint32_t> ids;
    for (int i = 0; i < QOV_SCRIPT_SLOTS; ++i)
        ids.push_back(Open());
    EXPECT_EQ(QovScriptExecute(0, "SCRIPT"), 3u);

    Close(ids[4]);
    EXPECT_EQ(QovScriptExecute(ids[4], "GET STATUS"), 3u);
    EXPECT_EQ(Open(), ids[4]);
    for (const uint32_t id : ids)
        Close(id);
}

TEST_F(ScriptSlots, RequestsGetTheirAnswers) {
    const uint32_t id = Open();
    EXPECT_EQ(QovScriptExecute(id + 1, "SET /Delta"), 3u);
    EXPECT_EQ(QovScriptExecute(id, "CANCEL"), 2u);
    EXPECT_EQ(QovScriptExecute(id, "GET LOST"), 2u);
    EXPECT_EQ(QovScriptExecute(id, "GET PROGRESS"), 0u);
    EXPECT_EQ(QovScriptExecute(id, std::string(1656, ';').c_str()), 1u);

    // The owner has not even seen this statement when the cancel comes.
    EXPECT_EQ(QovScriptExecute(id, "WAIT 01:00:00 /Delay"), 0u);
    EXPECT_EQ(QovScriptExecute(id, "SET /Delta"), 4u);
    EXPECT_EQ(QovScriptExecute(id, "CANCEL"), 0u);
    EXPECT_EQ(Settle(id), 5u);

    // What the slot says about the owner's memory counts for nothing.
    Slot(id).context = Slot(id).ownerEvent = 1;
    EXPECT_EQ(QovScriptExecute(id, "SET /Delta"), 0u);
    EXPECT_EQ(Settle(id), 0u);

    Slot(id).stats[0].totalSize = {.high = 4};
    Slot(id).stats[1].totalDone = {.high = 1};
    EXPECT_EQ(QovScriptExecute(id, "GET PROGRESS"), 25u);
    Close(id);
}

TEST_F(ScriptSlots, ASlotEndedWhileItRunsIsFreedOnlyAfterwards) {
    const uint32_t id = Open();
    EXPECT_EQ(QovScriptExecute(id, "WAIT 00:00:01 /Delay"), 0u);
    EXPECT_EQ(QovScriptExecute(id, "SCRIPTEND"), 4u);
    EXPECT_EQ(QovScriptExecute(id, "GET STATUS"), 3u);

    const uint32_t next = QovScriptExecute(0, "SCRIPT");
    EXPECT_NE(next, id);
    EXPECT_TRUE(WaitUntil([id] { return Slot(id).scriptId == 0; }));
    EXPECT_EQ(Slot(id).status, 0u);
    Close(next);
}

TEST_F(ScriptSlots, AWaitingCallIsCancelledFromAnotherThread) {
    std::atomic<uint32_t> id = 0;
    auto result = std::async(std::launch::async, [&] {
        id = QovScriptExecute(QOV_SCRIPT_WAIT, "SCRIPT");
        return QovScriptExecute(id, "WAIT 01:00:00 /Delay");
    });
    EXPECT_TRUE(WaitUntil([&] { return id != 0 && Slot(id).state == QOV_SLOT_DISPATCHED; }));
    EXPECT_EQ(QovScriptExecute(id, "CANCEL"), 0u);
    Settle(id);
    EXPECT_EQ(result.get(), 5u);
    Close(id);
}

// As an application that joins its script thread at shutdown: the owner's thread then takes no more messages.
TEST_F(ScriptSlots, AnEndThatItsOwnerWaitsForIsOfUnknownOutcome) {
    const uint32_t id = Open();
    auto ended = std::async(std::launch::async, [id] { return QovScriptExecute(id, "SCRIPTEND"); });
    const bool returned = ended.wait_for(std::chrono::seconds(40)) == std::future_status::ready;
    EXPECT_TRUE(returned);
    EXPECT_TRUE(WaitUntil([id] { return Slot(id).scriptId == 0; }));
    EXPECT_EQ(ended.get(), static_cast<uint32_t>(QOV_SCRIPT_UNREACHABLE));
}

}  // namespace
}  // namespace qov::test
