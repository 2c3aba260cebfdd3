// The two ends of a link as a test holds them, both in this process, and the profile that they run under.
#pragma once

#include <gtest/gtest.h>
#include <rurov.h>

#include <atomic>
#include <memory>
#include <string>

#include "support/files.h"
#include "support/wait.h"

namespace qov::test {

// A control block that counts its callbacks.
struct Block : PxrDcb {
    Block();

    // The final status, whether the submit finishes at once or later.
    uint8_t Run(decltype(&PxrSubmit) submit);
    bool AwaitCallbacks(int count, std::chrono::milliseconds limit = kPatience) const;

    std::atomic<int> callbacks = 0;
};

class End {
public:
    End() = default;
    End(const End&) = delete;
    ~End() { HangUp(); }

    uint8_t Call(const PxrAddress& address);
    uint8_t Submit(Block& block, uint8_t command, const void* buffer = nullptr, size_t length = 0);
    uint8_t Send(std::string_view bytes);
    // What arrives, up to `size` bytes, in receives of `step`.
    std::string Receive(size_t size, size_t step = 4096);
    void SetCompression(uint32_t level);
    void HangUp();

    Block opening, sending, receiving, hangUps[2];
    PxrSessionBlock session{};
};

class TransportTest : public testing::Test {
protected:
    static constexpr uint8_t kService = 0x33;

    void SetUp() override;
    void Setting(const char* key, const std::string& value);

    // This process's own port.
    static const PxrAddress& Listening();
    static uint16_t Port();
    static PxrAddress Endpoint(const std::string& text);

    // Calls `address`, which must lead back here, and gives the answering end.
    std::unique_ptr<End> Connect(End& caller, const PxrAddress& address);

    TempDir folder;
    static inline std::atomic<bool> refusing;

private:
    static void PXR_CALL OnCall(PxrDcb* listener);
    static inline std::atomic<End*> answered;
};

}  // namespace qov::test
