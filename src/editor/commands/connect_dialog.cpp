#include "editor/commands/connect_dialog.h"

#include <algorithm>

#include "common/basics/fixed_text.h"
#include "common/basics/strings.h"
#include "dialogs/file_chooser.h"
#include "dialogs/item_helpers.h"
#include "editor/commands/command_dialog.h"
#include "editor/resource_ids.h"
#include "editor/statements/connect_form.h"
#include "editor/statements/statement_text.h"
#include "engine/app/posters.h"
#include "engine/files/search.h"
#include "engine/util/path.h"
#include "engine/util/text.h"
#include "engine/util/transport_kind.h"
#include "script/language/cmd_tokenizer.h"
#include "script/language/password_scrambler.h"
#include "script/runtime/password_key.h"

namespace qov {
namespace {

// Stands in the password box for a stored password, which the dialog never unscrambles.
constexpr std::string_view kPasswordPlaceholder = "<stored secret>";

struct TextField {
    int id;
    size_t limit;
    std::string ConnectForm::*text;
};

constexpr TextField kProfileFields[] = {
    {IDC_CONNECT_ADDRESS, kMaxTokenLength, &ConnectForm::address},
    {IDC_CONNECT_GATEWAY, 32, &ConnectForm::gateway},
    {IDC_CONNECT_NAME, 32, &ConnectForm::loginName},
    {IDC_CONNECT_DOMAIN, 128, &ConnectForm::loginDomain},
};

const char* ScriptConnectAddrLabel(TransportKind transport) {
    switch (transport) {
    case TransportKind::Uart:
    case TransportKind::Capi:
    case TransportKind::Capi1:
    case TransportKind::Tapi: return "Phone number :";
    case TransportKind::Udp:
    case TransportKind::Tcp: return "TCP/IP Address :";
    default: return "Name :";
    }
}

int ProfileRow(const std::vector<QovTransportName>& profiles, std::string_view name) {
    const auto find = [&](auto matches) { return std::ranges::find_if(profiles, matches); };
    auto row = find([&](const QovTransportName& profile) { return QovStrCmpI(FieldText(profile.name), name) == 0; });
    if (row == profiles.end())
        row = find([](const QovTransportName& profile) {
            return FieldText(profile.name).find("TCP/IP") != std::string_view::npos;
        });
    if (row == profiles.end())
        row = find([](const QovTransportName& profile) { return TransportKind{profile.id} == TransportKind::Udp; });
    return row == profiles.end() ? 0 : static_cast<int>(row - profiles.begin());
}

// 0 when the phonebook is there, else the system's error.
uint32_t LookUpPhonebook(std::string_view name) {
    const auto path = QovExpandEnv(name);
    if (!path)
        return ERROR_FILENAME_EXCED_RANGE;
    KJFileEntry entry;
    return EqualsIgnoringCase(*path, "QOV-Local") ? 0 : KJFileFindFirst(*path, entry, kOwnIdentity);
}

class ScriptConnectDlgProc : public CommandDialog {
public:
    explicit ScriptConnectDlgProc(ConnectForm form) : CommandDialog(IDD_CONNECT), form_(std::move(form)) {}

private:
    ConnectMode Mode() const { return static_cast<ConnectMode>(ComboGetCurSel(Window(), IDC_CONNECT_MODE)); }

    const QovTransportName* Profile() const {
        const auto row = static_cast<size_t>(ComboGetCurSel(Window(), IDC_CONNECT_PROFILE));
        return row < profiles_.size() ? &profiles_[row] : nullptr;
    }

    void OnInit() override {
        for (const char* mode : {"Phonebook file", "Communication profile", "Local"})
            ComboAddString(Window(), IDC_CONNECT_MODE, mode);
        ComboSetCurSel(Window(), IDC_CONNECT_MODE, static_cast<int>(form_.mode));
        for (const QovTransportName& profile : profiles_)
            ComboAddString(Window(), IDC_CONNECT_PROFILE, FieldText(profile.name));
        ComboSetCurSel(Window(), IDC_CONNECT_PROFILE, ProfileRow(profiles_, form_.profile));

        LimitText(IDC_CONNECT_PHONEBOOK, kMaxTokenLength);
        SetText(IDC_CONNECT_PHONEBOOK, form_.phonebook);
        for (const TextField& field : kProfileFields) {
            LimitText(field.id, field.limit);
            SetText(field.id, form_.*field.text);
        }
        LimitText(IDC_CONNECT_PASSWORD, kMaxPasswordLength);
        SetText(IDC_CONNECT_PASSWORD, form_.scrambledPassword.empty() ? "" : kPasswordPlaceholder);
        SetChecked(IDC_CONNECT_CREDENTIALS, form_.useCredentials);
        ScriptConnectShowMode();
    }

    void ScriptConnectShowMode() const {
        const TransportKind transport = Profile() ? TransportKind{Profile()->id} : TransportKind::None;
        for (int id = IDC_CONNECT_PHONEBOOK_LABEL; id <= IDC_CONNECT_BROWSE; ++id)
            Show(id, Mode() == ConnectMode::Phonebook);
        for (int id = IDC_CONNECT_PROFILE_LABEL; id <= IDC_CONNECT_CREDENTIALS; ++id) {
            const bool forGateway = id == IDC_CONNECT_GATEWAY_LABEL || id == IDC_CONNECT_GATEWAY;
            Show(id, Mode() == ConnectMode::CommProfile && (!forGateway || MayLeadToGateway(transport)));
        }
        SetText(IDC_CONNECT_ADDRESS_LABEL, ScriptConnectAddrLabel(transport));
    }

    void OnCommand(int id) override {
        if (id == IDC_CONNECT_MODE || id == IDC_CONNECT_PROFILE) {
            ScriptConnectShowMode();
        } else if (id == IDC_CONNECT_BROWSE) {
            if (const auto file = FileDialogBrowse(Window(), FileDialogMode::OpenExisting, FileDialogKind::Phonebooks))
                SetText(IDC_CONNECT_PHONEBOOK, *file);
        }
    }

    // These two give the control that is to blame, or 0.
    int ReadPhonebook(ConnectForm& form) const {
        form.phonebook = QovStrTrim(QovStrUnquote(QovStrTrim(Text(IDC_CONNECT_PHONEBOOK))));
        if (const uint32_t error = LookUpPhonebook(form.phonebook)) {
            ShowErrorBox(Window(), Format("Error %u File not found", error));
            return IDC_CONNECT_PHONEBOOK;
        }
        return FitsInQuotes(form.phonebook) ? 0 : IDC_CONNECT_PHONEBOOK;
    }

    int ReadProfile(ConnectForm& form) const {
        for (const TextField& field : kProfileFields) {
            form.*field.text = QovStrTrim(Text(field.id));
            if (!FitsInQuotes(form.*field.text))
                return field.id;
        }
        if (form.address.empty())
            return IDC_CONNECT_ADDRESS;
        // Where the application offers no profiles, the statement keeps the one it had.
        if (Profile())
            form.profile = FieldText(Profile()->name);
        if (form.profile.empty() || !FitsInQuotes(form.profile))
            return IDC_CONNECT_PROFILE;
        form.useCredentials = IsChecked(IDC_CONNECT_CREDENTIALS);

        const std::string password(QovStrTrim(Text(IDC_CONNECT_PASSWORD)));
        if (password.empty()) {
            form.scrambledPassword.clear();
        } else if (password != kPasswordPlaceholder) {
            const auto scrambled = PasswordScramble(password, PasswordDirection::Scramble, ScriptPasswordKey());
            if (!scrambled)
                return IDC_CONNECT_PASSWORD;
            form.scrambledPassword = *scrambled;
        }
        return 0;
    }

    void OnOk() override {
        ConnectForm form = form_;
        form.mode = Mode();
        int refused = 0;
        if (form.mode == ConnectMode::Phonebook)
            refused = ReadPhonebook(form);
        else if (form.mode == ConnectMode::CommProfile)
            refused = ReadProfile(form);

        if (refused)
            RefuseField(*this, refused);
        else
            Confirm(BuildConnectStatement(form));
    }

    const ConnectForm form_;
    const std::vector<QovTransportName> profiles_ = PostUserGetTransports();
};

}  // namespace

std::optional<std::string> EditConnectStep(HWND editor, const CmdLine& statement) {
    return ScriptConnectDlgProc(ReadConnectForm(statement)).Ask(editor);
}

}  // namespace qov
