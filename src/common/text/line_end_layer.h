// A sink in front of another that puts a carriage return before every line feed that lacks one.
#pragma once

#include "common/text/formatter.h"

namespace qov {

class LineEndLayer final : public KJFormatSink {
public:
    explicit LineEndLayer(KJFormatSink& sink) : sink_(sink) {}

    bool PutChar(char32_t character) override {
        const bool lone = Note(character);
        return (!lone || sink_.PutChar('\r')) && sink_.PutChar(character);
    }

    bool PutRepeat(char32_t character, size_t count) override {
        if (character != '\n' && count > 0) {
            Note(character);
            return sink_.PutRepeat(character, count);
        }
        while (count > 0 && PutChar(character))
            --count;
        return count == 0;
    }

    bool Put7Bit(std::string_view text) override { return PutText(text, &KJFormatSink::PutAnsi); }
    bool PutAnsi(std::string_view text) override { return PutText(text, &KJFormatSink::PutAnsi); }
    bool PutUtf8(std::string_view text) override { return PutText(text, &KJFormatSink::PutUtf8); }
    bool PutUtf16(WideView text) override { return PutText(text, &KJFormatSink::PutUtf16); }
    bool PutUtf32(std::u32string_view text) override { return PutText(text, &KJFormatSink::PutUtf32); }

private:
    // Takes note of a unit on its way out; true for a lone line feed.
    bool Note(char32_t unit) {
        const bool lone = unit == '\n' && !afterReturn_;
        afterReturn_ = unit == '\r';
        return lone;
    }

    template <class View>
    bool PutText(View text, bool (KJFormatSink::*put)(View)) {
        const auto pass = [&](View piece) { return piece.empty() || (sink_.*put)(piece); };
        size_t start = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (!Note(static_cast<char32_t>(text[i])))
                continue;
            if (!pass(text.substr(start, i - start)) || !sink_.PutChar('\r'))
                return false;
            start = i;
        }
        return pass(text.substr(start));
    }

    KJFormatSink& sink_;
    bool afterReturn_ = false;
};

}  // namespace qov
