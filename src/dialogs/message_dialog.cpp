#include "dialogs/message_dialog.h"

#include "dialogs/resource_ids.h"
#include "zwl/dialog.h"

namespace qov {
namespace {

class MessageDlgProc : public Dialog {
public:
    MessageDlgProc(int templateId, std::string_view text) : Dialog(templateId, 0), text_(text) {}

private:
    void OnInit() override {
        if (!text_.empty())
            SetText(IDC_MESSAGE_TEXT, text_);
    }

    std::string_view text_;
};

}  // namespace

int ShowMessageDialog(HWND owner, std::string_view text, MessageCaption caption) {
    return MessageDlgProc(caption == MessageCaption::FileManager ? IDD_MESSAGE : IDD_SECURITY_MESSAGE, text)
        .RunModal(owner);
}

}  // namespace qov
