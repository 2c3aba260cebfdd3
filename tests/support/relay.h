// A TCP relay on 127.0.0.1 that a test puts between two peers, to count, stall, damage and cut what passes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qov::test {

class Relay {
public:
    explicit Relay(uint16_t targetPort);
    ~Relay();

    // What to call in place of the target, as in "127.0.0.1:7700".
    std::string Address() const;

    // In both directions and over all connections.
    uint64_t BytesCarried() const;

    // The ports from which its connections reach the target, oldest first.
    std::vector<uint16_t> TargetSidePorts() const;

    // Closes every open connection: now, or when so many more bytes have passed. Later ones work.
    void Cut();
    void CutAfter(uint64_t bytes);

    // Carries so many more bytes and then nothing, until Resume().
    void StallAfter(uint64_t bytes);
    bool Stalled() const;
    void Resume();

    // Inverts the byte that follows so many more.
    void DamageAfter(uint64_t bytes);

private:
    class Engine;
    std::unique_ptr<Engine> engine_;
};

}  // namespace qov::test
