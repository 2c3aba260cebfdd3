#include "common/text/trace.h"

#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <utility>

#include "common/text/code_page.h"
#include "common/text/formatter.h"
#include "common/threads/atomic.h"

namespace qov {
namespace {

void TraceToDebugger(const char* text) {
    OutputDebugStringA(text);
}

constinit std::atomic<KJTraceHook> traceHook{TraceToDebugger};

void KJTraceOut(const char* text) {
    const DWORD lastError = GetLastError();
    if (const KJTraceHook hook = KJAtomicRead(traceHook))
        hook(text);
    SetLastError(lastError);
}

template <class Char>
bool ContinuesCharacter(Char unit) {
    if constexpr (std::is_same_v<Char, char>)
        return IsUtf8Continuation(unit);
    else
        return IsLowSurrogate(unit);
}

// Collects ANSI text and hands it to the hook whenever its buffer is full, and at its end.
class TraceSink final : public KJFormatSink {
public:
    ~TraceSink() {
        Flush();
        SetLastError(lastError_);
    }

    bool PutChar(char32_t character) override {
        buffer_[fill_++] = static_cast<char>(character);
        if (fill_ == kCapacity)
            Flush();
        return true;
    }

    bool PutRepeat(char32_t character, size_t count) override {
        for (; count > 0; --count)
            PutChar(character);
        return true;
    }

    bool PutAnsi(std::string_view text) override {
        for (const char byte : text)
            PutChar(static_cast<BYTE>(byte));
        return true;
    }

    bool Put7Bit(std::string_view text) override { return PutAnsi(text); }
    bool PutUtf8(std::string_view text) override { return PutConverted(text, KJUtf8ToAnsi); }
    bool PutUtf16(WideView text) override { return PutConverted(text, KJTextFromUtf16<char>); }
    bool PutUtf32(std::u32string_view text) override { return PutConverted(text, KJUtf32ToAnsi); }

private:
    static constexpr size_t kCapacity = 1024;
    static constexpr size_t kSliceUnits = 512;
    static constexpr size_t kMaxCharacterBytes = 4;

    template <class View>
    bool PutConverted(View text, size_t (*convert)(std::span<char>, View)) {
        while (!text.empty()) {
            size_t units = std::min(text.size(), kSliceUnits);
            while (units < text.size() && units > kSliceUnits - kMaxCharacterBytes && ContinuesCharacter(text[units]))
                --units;
            char ansi[kSliceUnits * kMaxCharacterBytes + 1];
            const size_t length = convert(std::span(ansi), text.substr(0, units));
            if (length == 0)
                return false;
            PutAnsi({ansi, length});
            text.remove_prefix(units);
        }
        return true;
    }

    void Flush() {
        buffer_[fill_] = 0;
        if (std::exchange(fill_, 0) > 0)
            KJTraceOut(buffer_);
    }

    const DWORD lastError_ = GetLastError();
    char buffer_[kCapacity + 1];
    size_t fill_ = 0;
};

// What was collected before a failure is traced all the same.
template <class Char>
void KJTraceFormatV(const Char* format, KJFormatForms forms, va_list arguments) {
    TraceSink sink;
    if (format)
        KJFormatV(sink, format, forms, arguments);
}

}  // namespace

KJTraceHook KJTraceSetHook(KJTraceHook hook) {
    return KJAtomicExchange(traceHook, hook);
}

void KJTraceA(const char* text) {
    if (text && *text)
        KJTraceOut(text);
}

void KJTraceW(const wchar_t* text) {
    TraceSink sink;
    for (; text && *text; ++text) {
        if (LOBYTE(*text) != 0)
            sink.PutChar(*text);
    }
}

void KJTraceFormatA(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    KJTraceFormatV(format, {KJTextForm::Ansi, KJTextForm::Utf16}, arguments);
    va_end(arguments);
}

void KJTraceFormatW(const wchar_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    KJTraceFormatV(format, {KJTextForm::Utf16, KJTextForm::Ansi}, arguments);
    va_end(arguments);
}

}  // namespace qov
