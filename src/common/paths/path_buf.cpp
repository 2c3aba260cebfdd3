#include "common/paths/path_buf.h"

#include <algorithm>

#include "common/system/errors.h"
#include "common/system/native.h"
#include "common/text/code_page.h"

namespace qov {
namespace {

constexpr UINT kNoDriveBoxes = SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX;
constexpr size_t kDriveLength = 2;

// Before 6.0 there is no "Sysnative": a Wow64 process reaches the native system folder only with redirection off.
class RedirectionOff {
public:
    explicit RedirectionOff(const KJOsInfo& os) : functions_(os.functions) {
        off_ = os.wow64 && os.version < kWindows60 && functions_.wow64DisableWow64FsRedirection &&
               functions_.wow64RevertWow64FsRedirection && functions_.wow64DisableWow64FsRedirection(&previous_);
    }
    ~RedirectionOff() {
        if (off_)
            functions_.wow64RevertWow64FsRedirection(previous_);
    }
    RedirectionOff(const RedirectionOff&) = delete;
    RedirectionOff& operator=(const RedirectionOff&) = delete;

private:
    const OsFunctions& functions_;
    void* previous_ = nullptr;
    bool off_ = false;
};

template <class Char>
bool IsSeparator(Char character) {
    return character == '\\' || character == ':';
}

}  // namespace

template <class Char>
KJPathBuf<Char> KJPathBuf<Char>::FromEnv(const KJPathBuf& name) {
    KJPathBuf value;
    const DWORD length =
        Native<Char>(GetEnvironmentVariableA, GetEnvironmentVariableW)(name.CStr(), value.text_.data(), MAX_PATH);
    value.SetLength(length < MAX_PATH ? length : 0);
    return value;
}

template <class Char>
void KJPathBuf<Char>::SetLength(size_t length) {
    length_ = std::min(length, kCapacity - 1);
    text_[length_] = 0;
    exists_ = false;
}

template <class Char>
void KJPathBuf<Char>::FixLength() {
    SetLength(KJTextLength(text_.data(), kCapacity));
}

template <class Char>
bool KJPathBuf<Char>::SetFolder(size_t length) {
    SetLength(length < MAX_PATH ? length : 0);
    FixLength();
    return !AddSlash().Empty();
}

template <class Char>
KJPathBuf<Char>& KJPathBuf<Char>::Grow(size_t appended) {
    SetLength(length_ + appended);
    return *this;
}

template <class Char>
KJPathBuf<Char>& KJPathBuf<Char>::AppendText(View text) {
    return Grow(KJTextCopy(Room(), text));
}

template <class Char>
KJPathBuf<Char>& KJPathBuf<Char>::AppendAnsi(std::string_view text) {
    return Grow(KJTextFromAnsi(Room(), text));
}

template <class Char>
KJPathBuf<Char>& KJPathBuf<Char>::AppendUtf16(std::wstring_view text) {
    return Grow(KJTextFromUtf16(Room(), text));
}

template <class Char>
KJPathBuf<Char>& KJPathBuf<Char>::AppendAscii(std::string_view text) {
    return Grow(KJTextFromAscii(Room(), text));
}

template <class Char>
KJPathBuf<Char>& KJPathBuf<Char>::AppendUtf8(std::string_view text) {
    return Grow(KJTextFromUtf8(Room(), text));
}

template <class Char>
KJPathBuf<Char>& KJPathBuf<Char>::AppendUtf32(std::u32string_view text) {
    return Grow(KJTextFromUtf32(Room(), text));
}

template <class Char>
KJPathBuf<Char>& KJPathBuf<Char>::AppendTail(const KJPathBuf& source, size_t index) {
    return AppendText(source.Text().substr(std::min(index, source.length_)));
}

template <class Char>
KJPathBuf<Char>& KJPathBuf<Char>::AddSlash() {
    return Empty() || IsSeparator(Text().back()) ? *this : AppendAscii("\\");
}

template <class Char>
KJPathBuf<Char>& KJPathBuf<Char>::RemoveSlash() {
    if (length_ > 1 && Text().back() == '\\' && !IsSeparator(text_[length_ - 2]))
        SetLength(length_ - 1);
    return *this;
}

template <class Char>
KJPathBuf<Char>& KJPathBuf<Char>::ToRoot() {
    if (CharAt(0) == '\\' && CharAt(1) == '\\') {
        const size_t serverEnd = Text().find('\\', 2);
        SetLength(serverEnd == View::npos ? length_ : std::min(Text().find('\\', serverEnd + 1), length_));
        return AddSlash();
    }
    SetLength(CharAt(0) != '\\' && CharAt(1) == ':' ? kDriveLength : 0);
    return AppendAscii("\\");
}

template <class Char>
KJPathBuf<Char>& KJPathBuf<Char>::Expand() {
    KJPathBuf result;
    View rest = Text();
    const auto takeUpToPercent = [&] {
        const View taken = rest.substr(0, rest.find('%'));
        rest.remove_prefix(std::min(taken.size() + 1, rest.size()));
        return taken;
    };
    while (rest.find('%') != View::npos) {
        result.AppendText(takeUpToPercent());
        if (const View name = takeUpToPercent(); name.empty())
            result.AppendAscii("%");
        else
            result.AppendText(FromEnv(KJPathBuf(name)).Text());
    }
    return *this = result.AppendText(rest);
}

template <class Char>
bool KJPathBuf<Char>::FullPath(const KJOsInfo& os) {
    if (Empty())
        return true;
    const RedirectionOff native(os);
    KJPathBuf full;
    const DWORD length = KJGetFullPathName(CStr(), MAX_PATH, full.text_.data());
    if (length == 0 || length >= MAX_PATH)
        return false;
    full.FixLength();
    *this = full;
    return true;
}

template <class Char>
bool KJPathBuf<Char>::Exists(const KJOsInfo& os) const {
    const ErrorModeScope silent(kNoDriveBoxes);
    const RedirectionOff native(os);
    return Native<Char>(GetFileAttributesA, GetFileAttributesW)(CStr()) != INVALID_FILE_ATTRIBUTES;
}

template <class Char>
bool KJPathBuf<Char>::CreateFolder(const KJOsInfo& os) const {
    const ErrorModeScope silent(kNoDriveBoxes);
    const RedirectionOff native(os);
    return Native<Char>(CreateDirectoryA, CreateDirectoryW)(CStr(), nullptr);
}

template <class Char>
void KJPathBuf<Char>::CreateWithParents(const KJOsInfo& os) const {
    const size_t slash = Text().rfind('\\');
    const size_t parentEnd = slash == View::npos ? View::npos : Text().find_last_not_of('\\', slash);
    if (parentEnd != View::npos && text_[parentEnd] != ':') {
        if (const KJPathBuf parent(Text().substr(0, parentEnd + 1)); !parent.Exists(os))
            parent.CreateWithParents(os);
    }
    CreateFolder(os);
}

template <class Char>
bool KJPathBuf<Char>::CreateTree(const KJOsInfo& os) {
    exists_ = exists_ || Exists(os);
    if (!exists_) {
        CreateWithParents(os);
        exists_ = Exists(os);
    }
    return exists_;
}

template class KJPathBuf<char>;
template class KJPathBuf<wchar_t>;

}  // namespace qov
