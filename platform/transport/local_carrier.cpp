// A link inside the process: one end's writer thread delivers straight to the other end.
#include "carriers.h"

namespace rurov {
namespace {

class LocalCarrier final : public Carrier {
public:
    void Join(const std::shared_ptr<Link>& otherEnd) { otherEnd_ = otherEnd; }

    bool Start(const std::shared_ptr<Link>&) override { return true; }

    bool Carry(Bytes bytes, unsigned) override {
        const auto otherEnd = otherEnd_.lock();
        return otherEnd && otherEnd->Deliver(bytes);
    }

    bool Flush() override { return true; }
    void SayGoodbye() override { Tell(PXR_HUNG_UP); }
    void Abort() override { Tell(PXR_LINK_LOST); }

private:
    void Tell(PxrStatus status) {
        if (const auto otherEnd = otherEnd_.lock())
            otherEnd->PeerEnded(status);
    }

    std::weak_ptr<Link> otherEnd_;
};

}  // namespace

std::pair<std::shared_ptr<Link>, std::shared_ptr<Link>> MakeLocalLinks(const Name& serviceName) {
    constexpr PxrConnectionRecord kPeer{.address = kLocalAddress, .isThisProcess = true};
    auto there = std::make_unique<LocalCarrier>();
    auto back = std::make_unique<LocalCarrier>();
    LocalCarrier& toAnswerer = *there;

    auto caller = std::make_shared<Link>(std::move(there), kPeer, serviceName);
    back->Join(caller);
    auto answerer = std::make_shared<Link>(std::move(back), kPeer, serviceName);
    toAnswerer.Join(answerer);
    return {caller, answerer};
}

}  // namespace rurov
