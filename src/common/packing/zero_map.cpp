#include <algorithm>
#include <climits>

#include "common/basics/bytes.h"
#include "common/packing/codecs.h"

namespace qov {
namespace {

enum class Form : uint8_t { Copy = 0, Bitmap = 1 };

constexpr size_t kTrailerSize = sizeof(Form) + sizeof(uint16_t);
constexpr size_t kAlignment = 4;

size_t BitmapSize(size_t count) {
    return (count + CHAR_BIT - 1) / CHAR_BIT;
}

uint8_t BitOf(size_t index) {
    return static_cast<uint8_t>(1u << index % CHAR_BIT);
}

size_t StreamSize(size_t bodySize) {
    return (bodySize + kTrailerSize + kAlignment - 1) / kAlignment * kAlignment;
}

void WriteBitmapForm(ByteWriter& out, PackSource src) {
    const PackTarget bitmap = out.take(BitmapSize(src.size()));
    std::fill(bitmap.begin(), bitmap.end(), 0);
    for (size_t i = 0; i < src.size(); ++i) {
        if (src[i] != 0) {
            bitmap[i / CHAR_BIT] |= BitOf(i);
            out(src[i]);
        }
    }
}

}  // namespace

PackedLength PackZeroMap(PackTarget dst, PackSource src) {
    const size_t nonZero = src.size() - static_cast<size_t>(std::count(src.begin(), src.end(), 0));
    const size_t copySize = StreamSize(src.size());
    const size_t size = std::min(copySize, StreamSize(BitmapSize(src.size()) + nonZero));
    if (size > dst.size())
        return std::nullopt;

    ByteWriter out(dst);
    const Form form = size == copySize ? Form::Copy : Form::Bitmap;
    if (form == Form::Copy)
        out.rest(src);
    else
        WriteBitmapForm(out, src);
    out.padding(size - kTrailerSize - out.position());
    out(form, static_cast<uint16_t>(src.size()));
    return LengthOf(out);
}

PackedLength UnpackZeroMap(PackTarget dst, PackSource src) {
    if (src.size() < kTrailerSize || src.size() % kAlignment != 0)
        return std::nullopt;
    ByteReader trailer(src.last(kTrailerSize));
    const auto form = trailer.read<Form>();
    const size_t length = trailer.read<uint16_t>();

    ByteReader in(src.first(src.size() - kTrailerSize));
    ByteWriter out(dst);
    if (form == Form::Copy) {
        out.rest(in.take(length));
    } else {
        const PackSource bitmap = in.take(BitmapSize(length));
        for (size_t i = 0; i < length && in.ok(); ++i)
            out(bitmap[i / CHAR_BIT] & BitOf(i) ? in.read<uint8_t>() : uint8_t{0});
    }
    return in.ok() ? LengthOf(out) : std::nullopt;
}

}  // namespace qov
