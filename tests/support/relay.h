// A TCP relay on 127.0.0.1 that a test puts between two peers, to count, stall, damage and cut what passes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qov::test {

class Relay {
public:
    explicit Relay(uint16_t targetPort);
    ~Relay();

    // What to call in place of the target, as in "127.0.0.1:7700".
    std::string address() const;

    // In both directions and over all connections.
    uint64_t bytesCarried() const;

    // Closes every open connection: now, or when so many more bytes have passed. Later ones work.
    void cut();
    void cutAfter(uint64_t bytes);

    // Carries so many more bytes and then nothing, until resume().
    void stallAfter(uint64_t bytes);
    bool stalled() const;
    void resume();

    // Inverts the byte that follows so many more.
    void damageAfter(uint64_t bytes);

private:
    class Engine;
    std::unique_ptr<Engine> engine_;
};

}  // namespace qov::test
