#include "securityserver/windows/setup_dialog.h"

#include "common/basics/fixed_text.h"
#include "dialogs/message_dialog.h"
#include "securityserver/protocol/texts.h"
#include "securityserver/resource_ids.h"
#include "securityserver/windows/odbc.h"
#include "securityserver/windows/server_info.h"

namespace qov {
namespace {

// Shown in place of the stored password, which so never reaches a window.
constexpr std::string_view kPasswordPlaceholder = "<the stored password, unchanged>";
static_assert(kPasswordPlaceholder.size() == 32);

constexpr uint32_t kDialogOpen = UINT32_MAX;
constexpr struct {
    int id;
    const char* key;
} kFields[] = {{IDC_KVR_DSN, "DSN"}, {IDC_KVR_USER, "UID"}, {IDC_KVR_PASSWORD, "PWD"}};

class KvrDbSetupDlgProc final : public Dialog {
public:
    KvrDbSetupDlgProc(Server& server, KvrSetup& setup) : Dialog(IDD_KVR_SETUP), server_(server), setup_(setup) {}

private:
    void OnInit() override {
        ZWLSetIcon(Window(), kSelf, IDI_KVR_SERVER);
        // With or without ODBC, the dialog shows how the server is.
        kvrWindows.setupDialog = Window();
        Post(kKvrRefreshMessage, static_cast<WPARAM>(TableChange::Entry), kOwnEntry);
        usable_ = odbc_.KvrDbLoad();
        if (!usable_) {
            for (const int id : {IDC_KVR_DSN, IDC_KVR_USER, IDC_KVR_PASSWORD, IDC_KVR_CHOOSE_DSN, IDC_KVR_LOGON})
                Enable(id, false);
            Enable(ZWL_IDOK, false);
            return;
        }
        setup_.dialogResult = kDialogOpen;
        for (const auto& field : kFields)
            LimitText(field.id, sizeof setup_.dsn - 1);
        SetText(IDC_KVR_DSN, FieldText(setup_.dsn));
        SetText(IDC_KVR_USER, FieldText(setup_.userId));
        SetText(IDC_KVR_PASSWORD, kPasswordPlaceholder);
        KvrDbSetButtons();
    }

    void OnAfterInit() override {
        if (usable_)
            return;
        // Every field is off, so the caret would otherwise sit over the group id.
        Focus(ZWL_IDCANCEL);
        Say(KvrErrorText(KVR_ERR_DB_LOAD));
    }

    void OnDestroy() override {
        kvrWindows.setupDialog = nullptr;
        odbc_.KvrDbUnload();
    }

    void OnOk() override {
        if (usable_ && KvrDbReadFields())
            Finish(ZWL_IDOK);
    }

    void OnCancel() override { Finish(ZWL_IDCANCEL); }
    void OnClose() override { OnCancel(); }

    void OnCommand(int id) override {
        if (id == IDC_KVR_CHOOSE_DSN)
            KvrDbDriverConnect();
        else if (id == IDC_KVR_LOGON && setup_.loggedOn)
            KvrDbLogoff();
        else if (id == IDC_KVR_LOGON)
            KvrDbLogon();
    }

    void OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != kKvrRefreshMessage || lParam != kOwnEntry)
            return;
        const KvrAddress own = server_.Table().Own();
        if (Flags<TableChange>::fromBits(static_cast<uint8_t>(wParam)).has(TableChange::Entry))
            KvrDbInfoRefresh(own);
        if (setup_.loggedOn && (own.state == KVR_STATE_NOT_RUNNING || own.state == KVR_STATE_ERROR))
            KvrDbLogoff();
    }

    void KvrDbInfoRefresh(const KvrAddress& own) const {
        SetText(IDC_KVR_STATUS1, KvrEntryStatusText(own));
        SetText(IDC_KVR_STATUS2, StopCauseText(own, server_.Table().StopCause()));
        ShowIdentity(*this, server_, own);
    }

    void KvrDbSetButtons() const {
        SetText(IDC_KVR_LOGON, setup_.loggedOn ? "Logoff..." : "Logon...");
        for (const int id : {IDC_KVR_DSN, IDC_KVR_USER, IDC_KVR_PASSWORD, IDC_KVR_CHOOSE_DSN})
            Enable(id, !setup_.loggedOn);
    }

    void KvrDbDriverConnect() const {
        const std::string connection = odbc_.Prompt(Window()).value_or("");
        for (const auto& field : kFields) {
            if (const std::string value = KvrDbParseConnect(connection, field.key); !value.empty())
                SetText(field.id, value);
        }
    }

    bool KvrDbReadFields() {
        Read(IDC_KVR_DSN, setup_.dsn);
        Read(IDC_KVR_USER, setup_.userId);
        if (Text(IDC_KVR_PASSWORD) != kPasswordPlaceholder)
            Read(IDC_KVR_PASSWORD, setup_.password);
        if (setup_.dsn[0] != '\0')
            return true;
        Say("Please enter Data Source Name.");
        Focus(IDC_KVR_DSN);
        return false;
    }

    void KvrDbLogon() {
        if (!KvrDbReadFields())
            return;
        if (const uint32_t error = WhileBusy([&] { return server_.KvrServerStart(setup_); }))
            return Say(KvrErrorText(error));
        setup_.loggedOn = true;
        KvrDbSetButtons();
    }

    // Also when the server has ended by itself, so that its thread is joined and a next start is accepted.
    void KvrDbLogoff() {
        // Without ODBC the dialog offers no logon, and its controls stay off.
        if (!usable_) {
            server_.KvrServerStop();
            setup_.loggedOn = false;
            return;
        }
        WhileBusy([&] {
            server_.KvrServerStop();
            return 0u;
        });
        setup_.loggedOn = false;
        KvrDbSetButtons();
    }

    template <class Work>
    uint32_t WhileBusy(Work work) const {
        const ZWLWaitCursor hourglass;
        Enable(IDC_KVR_LOGON, false);
        const uint32_t result = work();
        Enable(IDC_KVR_LOGON, true);
        Focus(IDC_KVR_LOGON);
        return result;
    }

    void Read(int id, std::span<char> field) const {
        CopyTextCut(field, Text(id));
        PxrTrim(field.data());
    }

    void Say(std::string_view text) const { ShowMessageDialog(Window(), text, MessageCaption::SecurityServer); }

    void Finish(int code) {
        setup_.dialogResult = 0;
        End(code);
    }

    Server& server_;
    KvrSetup& setup_;
    OdbcManager odbc_;
    bool usable_ = false;
};

}  // namespace

void KvrRunSetupDialog(Server& server, KvrSetup& setup) {
    KvrDbSetupDlgProc(server, setup).RunModal(static_cast<HWND>(setup.parent));
}

}  // namespace qov
