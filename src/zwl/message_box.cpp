#include "zwl/message_box.h"

#include <string>
#include <utility>

namespace qov {
namespace {

constexpr std::pair<unsigned, UINT> kIcons[] = {
    {ZWL_MB_WARNING, MB_ICONEXCLAMATION},
    {ZWL_MB_INFO, MB_ICONINFORMATION},
    {ZWL_MB_QUESTION, MB_ICONQUESTION},
    {ZWL_MB_ERROR, MB_ICONSTOP | MB_DEFBUTTON2},
};

constexpr std::pair<int, int> kAnswers[] = {
    {IDOK, ZWL_IDOK},         {IDCANCEL, ZWL_IDCANCEL}, {IDABORT, ZWL_IDABORT}, {IDRETRY, ZWL_IDRETRY},
    {IDIGNORE, ZWL_IDIGNORE}, {IDYES, ZWL_IDYES},       {IDNO, ZWL_IDNO},
};

}  // namespace

int ZWLMessageBox(HWND owner, std::string_view text, std::string_view caption, unsigned flags) {
    UINT style = flags & ZWL_MB_YESNOCANCEL ? MB_YESNOCANCEL : flags & ZWL_MB_YESNO ? MB_YESNO : MB_OK;
    for (const auto& [flag, icon] : kIcons) {
        if (flags & flag)
            style |= icon;
    }
    const int answer = MessageBoxA(owner, std::string(text).c_str(), std::string(caption).c_str(), style);
    for (const auto& [system, own] : kAnswers) {
        if (system == answer)
            return own;
    }
    return 0;
}

void ShowErrorBox(HWND owner, std::string_view text) {
    ZWLMessageBox(owner, text, "QOV Error");
}

}  // namespace qov
