// A link inside the process: one end's writer thread delivers straight to the other end.
#include "carriers.h"

namespace rurov {
namespace {

class LocalCarrier final : public Carrier {
public:
    void join(const std::shared_ptr<Link>& otherEnd) { otherEnd_ = otherEnd; }

    bool start(const std::shared_ptr<Link>&) override { return true; }

    bool carry(Bytes bytes, unsigned) override {
        const auto otherEnd = otherEnd_.lock();
        return otherEnd && otherEnd->deliver(bytes);
    }

    bool flush() override { return true; }
    void sayGoodbye() override { tell(PXR_HUNG_UP); }
    void abort() override { tell(PXR_LINK_LOST); }

private:
    void tell(PxrStatus status) {
        if (const auto otherEnd = otherEnd_.lock())
            otherEnd->peerEnded(status);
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
    back->join(caller);
    auto answerer = std::make_shared<Link>(std::move(back), kPeer, serviceName);
    toAnswerer.join(answerer);
    return {caller, answerer};
}

}  // namespace rurov
