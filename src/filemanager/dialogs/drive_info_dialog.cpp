#include "filemanager/dialogs/drive_info_dialog.h"

#include <optional>
#include <vector>

#include "dialogs/item_helpers.h"
#include "engine/util/locale.h"
#include "filemanager/dialogs/item_text.h"
#include "filemanager/dialogs/resource_ids.h"
#include "filemanager/pane/drive_combo.h"
#include "zwl/dialog.h"
#include "zwl/system.h"

namespace qov {
namespace {

constexpr int kLetterCharacters = 3;

struct SizeLine {
    int digits, number, unit;
};

class DriveInfoDlgProc final : public Dialog {
public:
    explicit DriveInfoDlgProc(PaneClient& client) : Dialog(IDD_DRIVE_INFO), client_(client) {}

private:
    void OnInit() override {
        Combo().SetColumns({.widths = {kLetterCharacters * zwlSysInfo.charWidth}});
        LoadPlaceImages(Combo());
        Combo().UseIconTitleFont();
        ShowWaiting(true);

        listener_.emplace(client_, [this](const CommMsg& reply) { OnReply(reply); });
        client_.BrowseReqVolumes();
    }

    void OnReply(const CommMsg& reply) {
        if (reply.code != FTMSG_VOLUMES)
            return;
        listener_.reset();
        for (const VolumeRow& volume : reply.As<VolumesReply>().volumes) {
            if (const auto item = DriveItem(volume.drive, volume.type); item && Combo().Insert(*item) >= 0)
                volumes_.push_back(volume);
        }
        Combo().SetSel(0);
        OnSelChange(IDC_VOLUME_LIST, 0);
        ShowWaiting(false);
        Focus(IDC_VOLUME_LIST);
    }

    void OnCloseUp(int id, int index) override { OnSelChange(id, index); }

    void OnSelChange(int, int index) override {
        if (static_cast<size_t>(index) >= volumes_.size())
            return;
        const VolumeRow& volume = volumes_[index];
        SetText(IDC_VOLUME_NAME, volume.label);
        SetText(IDC_VOLUME_TYPE, volume.typeName);
        SetText(IDC_VOLUME_FILE_SYSTEM, volume.fileSystem);
        DriveSizeText(volume.usedBytes, {IDC_VOLUME_USED_DIGITS, IDC_VOLUME_USED_NUMBER, IDC_VOLUME_USED_UNIT});
        DriveSizeText(volume.freeBytes, {IDC_VOLUME_FREE_DIGITS, IDC_VOLUME_FREE_NUMBER, IDC_VOLUME_FREE_UNIT});
        DriveSizeText(volume.totalBytes, {IDC_VOLUME_TOTAL_DIGITS, IDC_VOLUME_TOTAL_NUMBER, IDC_VOLUME_TOTAL_UNIT});
    }

    void DriveSizeText(uint64_t size, SizeLine line) const {
        const ScaledSize scaled = ScaleSize(size, UserDecimalSeparator());
        SetItemNumber64(Window(), line.digits, size);
        SetText(line.number, scaled.number);
        SetText(line.unit, scaled.unit);
    }

    void ShowWaiting(bool waiting) const {
        for (int id = IDC_VOLUME_LIST_LABEL; id < IDC_VOLUME_WAIT; ++id)
            Show(id, !waiting);
        Show(ZWL_IDCANCEL, !waiting);
        Show(IDC_VOLUME_WAIT, waiting);
    }

    ZWLListBox Combo() const { return {Window(), IDC_VOLUME_LIST}; }

    PaneClient& client_;
    std::vector<VolumeRow> volumes_;
    std::optional<ReplyListener> listener_;
};

}  // namespace

void ShowDriveInformation(HWND owner, PaneClient& client) {
    DriveInfoDlgProc(client).RunModal(owner);
}

}  // namespace qov
