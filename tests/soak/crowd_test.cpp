// Waves of ten Guests against one Host, which must not grow from them.
#include <windows.h>

#include <gtest/gtest.h>
#include <winternl.h>

#include <algorithm>
#include <list>
#include <span>
#include <vector>

#include "common/basics/strings.h"
#include "soak/soak_host.h"
#include "support/files.h"
#include "support/random_bytes.h"
#include "support/relay.h"

namespace qov::test {
namespace {

constexpr uint32_t kUsualWaves = 3;
constexpr uint32_t kGuests = 10;
constexpr size_t kLargeFile = 600'000;
constexpr DWORD kCommError = 81;

// The heap keeps some of what it was given: up to 7 MB more after one wave than after another, as their links happen
// to overlap. The twenty links of a wave hold 20 MB in their receive buffers alone.
constexpr size_t kMemorySlack = 16 << 20;

struct Usage {
    ULONG handles = 0;
    ULONG threads = 0;
    SIZE_T memory = 0;
};

std::vector<char> SystemList(SYSTEM_INFORMATION_CLASS kind) {
    std::vector<char> list(1 << 20);
    EXPECT_EQ(NtQuerySystemInformation(kind, list.data(), list.size(), nullptr), 0);
    return list;
}

// One by one, because the count that Wine keeps is the size of the table.
ULONG CountHandles(DWORD process) {
    const std::vector<char> list = SystemList(SystemHandleInformation);
    const auto& all = *reinterpret_cast<const SYSTEM_HANDLE_INFORMATION*>(list.data());
    return std::ranges::count(std::span(all.Handle, all.Count), process, &SYSTEM_HANDLE_ENTRY::OwnerPid);
}

Usage UsageOf(const ChildProcess& process) {
    const DWORD id = GetProcessId(process.Handle());
    const std::vector<char> list = SystemList(SystemProcessInformation);
    for (size_t at = 0;;) {
        const auto& entry = *reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(&list[at]);
        if (HandleToULong(entry.UniqueProcessId) == id)
            return {CountHandles(id), entry.NumberOfThreads, entry.VirtualMemoryCounters.PagefileUsage};
        if (entry.NextEntryOffset == 0)
            return {};
        at += entry.NextEntryOffset;
    }
}

// Clones a tree to the Host and moves it back, over two links. One that is unlucky loses them half-way.
class Guest {
public:
    Guest(const SoakHost& host, uint32_t seed, bool unlucky) : relay_(host.Port()), unlucky_(unlucky) {
        dir_.Write("own\\large.bin", RandomBytes(kLargeFile, seed));
        dir_.Write("there\\large.bin", RandomBytes(kLargeFile / 3, seed));
        for (int i = 0; i < 5; ++i)
            dir_.Write(Format("own\\sub\\%d.txt", i), RandomBytes(1000 * i, seed));
        const char* const top = dir_.Path().c_str();
        dir_.Write("run.kjs", ConnectLine(relay_.Address(), "Low") +
                                  Format("CLONE %s\\own\\*.* %s\\there\\*.* /S /OverwriteExisting\n", top, top) +
                                  Format("MOVE %s\\there\\*.* %s\\back\\*.* /S /Copy=H_G\n", top, top));
        if (unlucky)
            relay_.CutAfter(seed * 7919 % kLargeFile + kLargeFile / 2);
    }

    void Start() { process_.emplace(QovHostPath(), "script run.kjs", "", dir_.Path()); }

    void ExpectEnd() {
        EXPECT_EQ(process_->Wait(), unlucky_ ? kCommError : 0) << process_->Output();
        EXPECT_TRUE(unlucky_ || ReadTree(dir_ / "back") == ReadTree(dir_ / "own"));
        relay_.Cut();
    }

private:
    TempDir dir_;
    Relay relay_;
    bool unlucky_;
    std::optional<ChildProcess> process_;
};

void RunWave(const SoakHost& host, uint32_t wave) {
    std::list<Guest> guests;
    for (uint32_t i = 0; i < kGuests; ++i)
        guests.emplace_back(host, wave * kGuests + i, i % 3 == 2);
    for (Guest& guest : guests)
        guest.Start();
    for (Guest& guest : guests)
        guest.ExpectEnd();
    EXPECT_TRUE(host.WaitUntilAlone(wave + 1));
}

TEST(Crowd, TenGuestsAtOnceLeaveNothingBehindInTheHost) {
    const SoakHost host(QovHostPath());
    const Usage idle = UsageOf(host);
    ASSERT_TRUE(idle.handles > 0 && idle.threads > 0 && idle.memory > 0);

    Usage first;
    for (uint32_t wave = 0; wave < Setting("QOV_SOAK_WAVES", kUsualWaves) && !HasFailure(); ++wave) {
        RunWave(host, wave);
        // The first wave pays for what is made once.
        Usage now;
        EXPECT_TRUE(WaitUntil([&] {
            now = UsageOf(host);
            return now.threads == idle.threads &&
                   (wave == 0 || (now.handles <= first.handles && now.memory <= first.memory + kMemorySlack));
        }));
        first = wave == 0 ? now : first;
        std::printf("wave %u: %lu handles, %lu threads, %lu KiB (at the start %lu, %lu, %lu)\n", wave + 1, now.handles,
                    now.threads, now.memory >> 10, idle.handles, idle.threads, idle.memory >> 10);
    }
}

}  // namespace
}  // namespace qov::test
