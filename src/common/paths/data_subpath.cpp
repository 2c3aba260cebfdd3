#include "common/paths/data_subpath.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <type_traits>

#include "common/system/native.h"

namespace qov {
namespace {

constexpr size_t kMaxLength = 100;
constexpr size_t kTagLength = 4;
constexpr size_t kKeptLength = kMaxLength - kTagLength;
constexpr size_t kEarliestCut = 46;
constexpr std::string_view kTagDigits = "0123456789cdefgh";
constexpr int kTagDigitBits = 4;

template <class Char>
KJPathBuf<Char> RelativeName(const KJPathBuf<Char>& module, const KJPathBuf<Char>& programFiles) {
    using Path = KJPathBuf<Char>;
    if (module.Empty())
        return Path::FromAscii("Halvo");
    const auto text = module.Text();
    if (!programFiles.Empty() &&
        KJStrCmpI(Path(text.substr(0, programFiles.Length())).CStr(), programFiles.CStr()) == 0)
        return Path().AppendTail(module, programFiles.Length());

    Path name = Path::FromAscii("Morvesk Data\\");
    if (text[0] != '\\' && text[0] != ':' && module.CharAt(1) == ':')
        return name.AppendText(text.substr(0, 1)).AppendTail(module, 2);
    return name.AppendTail(module, text.find_first_not_of('\\'));
}

// Replaces a stretch of a long name by its hash.
template <class Char>
KJPathBuf<Char> Shortened(const KJPathBuf<Char>& name) {
    const auto text = name.Text();
    if (text.size() <= kMaxLength)
        return name;
    const size_t excess = text.size() - kKeptLength;
    const size_t cut = std::min(text.find('\\', kEarliestCut), kKeptLength);
    uint16_t hash = 0;
    for (const Char character : text.substr(cut, excess))
        hash = std::rotl(static_cast<uint16_t>(hash + static_cast<std::make_unsigned_t<Char>>(character)), 1);

    KJPathBuf<Char> shortened(text.substr(0, cut));
    for (size_t digit = 0; digit < kTagLength; ++digit) {
        hash = std::rotl(hash, kTagDigitBits);
        shortened.AppendAscii(kTagDigits.substr(hash % kTagDigits.size(), 1));
    }
    return shortened.AppendTail(name, cut + excess);
}

}  // namespace

template <class Char>
KJPathBuf<Char> DataSubpath(const KJPathBuf<Char>& moduleFolder, const KJPathBuf<Char>& programFiles) {
    return Shortened(RelativeName(moduleFolder, programFiles).RemoveSlash()).AddSlash();
}

template KJPathBuf<char> DataSubpath(const KJPathBuf<char>&, const KJPathBuf<char>&);
template KJPathBuf<wchar_t> DataSubpath(const KJPathBuf<wchar_t>&, const KJPathBuf<wchar_t>&);

}  // namespace qov
