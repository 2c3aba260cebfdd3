// A link between processes: frames of plain or compressed bytes, inside TLS.
#include "carriers.h"
#include "compression.h"
#include "profile.h"

namespace rurov {
namespace {

// A keep-alive frame is empty: it has done its work by arriving.
enum class FrameKind : uint8_t { Plain, Deflated, Goodbye, KeepAlive };

struct [[gnu::packed]] FrameHeader {
    FrameKind kind;
    uint32_t size;
};

// Before and after compression.
constexpr size_t kLargestFrame = 256 * 1024;

PxrStatus ReadFrames(SecureStream& stream, Link& link) try {
    const auto storage = std::make_unique_for_overwrite<uint8_t[]>(2 * kLargestFrame);
    const Buffer received(&storage[0], kLargestFrame);
    const Buffer expanded(&storage[kLargestFrame], kLargestFrame);
    Inflater inflater;

    for (FrameHeader header; stream.ReadRecord(header);) {
        if (header.kind == FrameKind::Goodbye)
            return PXR_HUNG_UP;
        if (header.kind == FrameKind::KeepAlive && header.size == 0)
            continue;
        if (header.kind > FrameKind::Deflated || header.size > kLargestFrame ||
            !stream.Read(received.first(header.size)))
            break;
        Bytes bytes = received.first(header.size);
        if (header.kind == FrameKind::Deflated)
            bytes = inflater.Expand(bytes, expanded);
        if (bytes.empty() || !link.Deliver(bytes))
            break;
    }
    return PXR_LINK_LOST;
} catch (const std::bad_alloc&) {
    return PXR_NO_RESOURCES;
}

class TcpCarrier final : public Carrier {
public:
    TcpCarrier(std::shared_ptr<SecureStream> stream, uint16_t peerKeepAliveSeconds)
        : stream_(std::move(stream)), silenceLimit_(SilenceLimit(peerKeepAliveSeconds)) {}

    // Only silence ends a link: a peer that is busy, or held up by this end, still says that it is there, as often as
    // it told this end that it would.
    bool Start(const std::shared_ptr<Link>& link) override {
        stream_->SetDeadline(Deadline::Never());
        stream_->SetSilenceLimit(silenceLimit_);
        return StartThread([stream = stream_, link] {
            const PxrStatus status = ReadFrames(*stream, *link);
            if (status != PXR_HUNG_UP)
                stream->Underlying().Abort();
            link->PeerEnded(status);
        });
    }

    bool Carry(Bytes bytes, unsigned compressionLevel) override {
        while (!bytes.empty()) {
            const Bytes plain = bytes.first(std::min(bytes.size(), kLargestFrame));
            const Bytes packed = deflater_.Compress(plain, compressionLevel);
            if (!(packed.empty() ? WriteFrame(FrameKind::Plain, plain) : WriteFrame(FrameKind::Deflated, packed)))
                return false;
            bytes = bytes.subspan(plain.size());
        }
        return true;
    }

    bool Flush() override { return stream_->Flush(); }

    bool CarriesAtOnce() const override { return !stream_->Leaving(); }
    bool StartFlush() override { return stream_->StartFlush(); }

    DWORD KeepAliveInterval() const override { return keepAliveInterval_; }
    bool KeepAlive() override { return WriteFrame(FrameKind::KeepAlive, {}) && Flush(); }

    void SayGoodbye() override {
        if (WriteFrame(FrameKind::Goodbye, {}) && Flush())
            stream_->Underlying().EndSending();
    }

    void Abort() override { stream_->Underlying().Abort(); }

private:
    bool WriteFrame(FrameKind kind, Bytes bytes) {
        return stream_->WriteRecord(FrameHeader{kind, bytes.size()}) && stream_->Write(bytes);
    }

    const std::shared_ptr<SecureStream> stream_;
    const DWORD keepAliveInterval_ = rurov::KeepAliveInterval();
    const DWORD silenceLimit_;
    Deflater deflater_;
};

}  // namespace

std::shared_ptr<Link> MakeTcpLink(std::shared_ptr<SecureStream> stream, const PxrConnectionRecord& peer,
                                  const Name& serviceName, uint16_t peerKeepAliveSeconds) {
    return std::make_shared<Link>(std::make_unique<TcpCarrier>(std::move(stream), peerKeepAliveSeconds), peer,
                                  serviceName);
}

}  // namespace rurov
