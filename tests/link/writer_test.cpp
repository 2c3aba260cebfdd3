#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "link.h"
#include "support/wait.h"

// The link's threads trace what fails them; here there is nothing to trace to.
extern "C" void PXR_CALL PxrTrace(const char*) {}

namespace qov::test {
namespace {

// Takes everything at once, or, when asked, leaves part of every flush that a sending thread starts to the writer.
class PlayedCarrier final : public rurov::Carrier {
public:
    bool Start(const std::shared_ptr<rurov::Link>&) override { return true; }

    bool Carry(rurov::Bytes bytes, unsigned) override {
        const std::scoped_lock held(lock_);
        carried_.append(bytes.begin(), bytes.end());
        carriers_.push_back(GetCurrentThreadId());
        return true;
    }

    bool Flush() override {
        flushes += 1;
        leaving = false;
        return true;
    }

    // The writer asks just before it waits for work, with the lock held that a send needs.
    DWORD KeepAliveInterval() const override {
        idleWriters += 1;
        return INFINITE;
    }

    bool CarriesAtOnce() const override { return !leaving; }

    bool StartFlush() override {
        leaving = leaveSome.load();
        return true;
    }

    void SayGoodbye() override {}
    void Abort() override {}

    std::string Carried() const {
        const std::scoped_lock held(lock_);
        return carried_;
    }

    std::vector<DWORD> Carriers() const {
        const std::scoped_lock held(lock_);
        return carriers_;
    }

    std::atomic<bool> leaveSome = false, leaving = false;
    std::atomic<int> flushes = 0;
    mutable std::atomic<int> idleWriters = 0;

private:
    mutable std::mutex lock_;
    std::string carried_;
    std::vector<DWORD> carriers_;
};

class LinkWriter : public testing::Test {
protected:
    void SetUp() override {
        auto played = std::make_unique<PlayedCarrier>();
        carrier = played.get();
        link = std::make_shared<rurov::Link>(std::move(played), PxrConnectionRecord{}, rurov::Name{});
        ASSERT_TRUE(link->Start());
    }

    void TearDown() override { link->Abandon(); }

    // Once the writer has come to wait for work so often, which is when a sending thread may carry.
    uint8_t Send(std::string bytes, int idle = 1) {
        EXPECT_TRUE(WaitUntil([&] { return carrier->idleWriters >= idle; }));
        sent = std::move(bytes);
        block = PxrDcb{.length = static_cast<uint16_t>(sent.size()), .buffer = sent.data()};
        return link->Send(block);
    }

    PlayedCarrier* carrier = nullptr;
    std::shared_ptr<rurov::Link> link;
    std::string sent;
    PxrDcb block{};
};

TEST_F(LinkWriter, ASmallSendIsCarriedByItsOwnThread) {
    ASSERT_EQ(Send("small"), PXR_OK);
    EXPECT_EQ(carrier->Carried(), "small");
    EXPECT_EQ(carrier->Carriers(), std::vector<DWORD>{GetCurrentThreadId()});
    EXPECT_EQ(carrier->flushes, 0);
}

// Nothing else may come for a long time, and the peer waits for the whole message.
TEST_F(LinkWriter, WhatTheSocketDidNotTakeAtOnceIsFlushedByTheWriter) {
    carrier->leaveSome = true;
    ASSERT_EQ(Send("partly taken"), PXR_OK);
    EXPECT_TRUE(WaitUntil([&] { return carrier->flushes > 0; }, std::chrono::seconds(5)));
    EXPECT_FALSE(carrier->leaving);

    carrier->leaveSome = false;
    ASSERT_EQ(Send(" then whole", 2), PXR_OK);
    EXPECT_EQ(carrier->Carried(), "partly taken then whole");
}

}  // namespace
}  // namespace qov::test
