#include "filemanager/dialogs/properties_dialog.h"

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "dialogs/item_helpers.h"
#include "engine/util/locale.h"
#include "filemanager/dialogs/item_text.h"
#include "filemanager/dialogs/resource_ids.h"
#include "filemanager/model/folder_path.h"
#include "filemanager/transfer/folder_count.h"
#include "zwl/dialog.h"

namespace qov {
namespace {

constexpr std::pair<int, FileAttribute> kAttributeBoxes[] = {{IDC_ITEM_READ_ONLY, FileAttribute::ReadOnly},
                                                             {IDC_ITEM_HIDDEN, FileAttribute::Hidden},
                                                             {IDC_ITEM_ARCHIVE, FileAttribute::Archive},
                                                             {IDC_ITEM_SYSTEM, FileAttribute::System}};

std::string EverythingIn(const BrowsePane& pane, const RowName& folder) {
    return WithBackslash(pane.Folder() + folder.base).append(kAllFiles);
}

void HideControls(const Dialog& dialog, int first, int last) {
    for (int id = first; id <= last; ++id)
        dialog.Show(id, false);
}

class PropertiesDlgProc final : public Dialog {
public:
    PropertiesDlgProc(BrowsePane& pane, std::optional<RowName> name)
        : Dialog(IDD_PROPERTIES), pane_(pane), name_(std::move(name)) {}

private:
    void OnInit() override {
        HideControls(*this, IDC_TOTALS_FIRST, IDC_TOTALS_LAST);
        if (name_)
            Query(&PropertiesDlgProc::ShowItem);
    }

    void OnOk() override {
        if (!shown_ || CheckedAttributes() == *shown_)
            return End(ZWL_IDOK);
        if (!pane_.Client().May(Right::Write))
            return ShowErrorBox(Window(), QovErrorFind(QovResult::NoWriteRight).text);

        // The reply to a change does not say whether it worked, so the row shows what a second query finds.
        count_.reset();
        Request(CheckedAttributes());
        Query(&PropertiesDlgProc::UpdateRow);
    }

    // A name that is too long to ask for leaves the dialog empty.
    void Request(FileAttributes attributes) {
        std::ignore = pane_.Client().BrowseReqProps({attributes, name_->base + '.' + name_->extension});
    }

    void Query(void (PropertiesDlgProc::*onReply)(const PropsReply&)) {
        listener_.emplace(pane_.Client(), [this, onReply](const CommMsg& reply) {
            if (reply.code != FTMSG_PROPS)
                return;
            listener_.reset();
            (this->*onReply)(reply.As<PropsReply>());
        });
        Request(kNoAttributes);
    }

    void ShowItem(const PropsReply& item) {
        if (item.attributes == kNoAttributes)
            return;
        SetText(IDC_ITEM_NAME, item.name);
        SetText(IDC_ITEM_LOCATION, item.folder);
        SetText(IDC_ITEM_SIZE, FileSizeText(item.size));
        SetText(IDC_ITEM_SHORT_NAME, item.shortName);
        ShowFileDates(Window(), {IDC_ITEM_CREATED, IDC_ITEM_MODIFIED, IDC_ITEM_ACCESSED}, item.dates);
        for (const auto& [box, attribute] : kAttributeBoxes)
            SetChecked(box, item.attributes.has(attribute));
        shown_ = CheckedAttributes();

        if (name_->IsFolder()) {
            count_.emplace(pane_.Client(), CountPlan{.paths = {EverythingIn(pane_, *name_)}}, CountMode::Tree,
                           [this] { ShowContents(count_->Sum()); });
        }
    }

    void ShowContents(const Totals& totals) const {
        SetText(IDC_ITEM_SIZE,
                FileSizeText(totals.bytes) + ". Files : " + QovNumAddThousandSep(std::to_string(totals.files)) + '.');
    }

    void UpdateRow(const PropsReply& item) {
        pane_.ChangeWithMirror([&](BrowsePane& pane) {
            if (auto row = pane.List().Find(*name_); row && item.attributes != kNoAttributes) {
                row->attributes = QovAttrToText(item.attributes);
                pane.List().Put(*row);
            }
        });
        End(ZWL_IDOK);
    }

    FileAttributes CheckedAttributes() const {
        FileAttributes attributes;
        for (const auto& [box, attribute] : kAttributeBoxes)
            attributes.set(attribute, IsChecked(box));
        return attributes;
    }

    BrowsePane& pane_;
    const std::optional<RowName> name_;
    std::optional<FileAttributes> shown_;  // once the item's have arrived

    // A pane has one listener, so at most one of these exists.
    std::optional<ReplyListener> listener_;
    std::optional<FolderCount> count_;
};

class TotalsPropertiesDlgProc final : public Dialog {
public:
    explicit TotalsPropertiesDlgProc(BrowsePane& pane) : Dialog(IDD_PROPERTIES), pane_(pane) {}

private:
    void OnInit() override {
        HideControls(*this, IDC_ITEM_FIRST, IDC_TOTALS_FIRST - 1);
        CountPlan plan;
        for (const QovListRow& row : pane_.List().Selected()) {
            if (row.name.IsFolder())
                plan.paths.push_back(EverythingIn(pane_, row.name));
            else
                plan.known = plan.known + Totals{1, row.size};
        }
        SetText(IDC_TOTALS_LOCATION, pane_.Folder());
        SetText(IDC_TOTALS_FOLDERS, std::to_string(plan.paths.size()));
        SetText(IDC_TOTALS_FILES, std::to_string(plan.known.files));

        count_.emplace(pane_.Client(), std::move(plan), CountMode::Tree, [this] { PropsShowTotals(); });
        PropsShowTotals();
    }

    void PropsShowTotals() const {
        SetText(IDC_TOTALS_SIZE, FileSizeText(count_->Sum().bytes));
        SetItemNumber(Window(), IDC_TOTALS_COUNT, count_->Sum().files);
    }

    BrowsePane& pane_;
    std::optional<FolderCount> count_;
};

std::optional<RowName> SingleItem(const PaneList& list) {
    const std::vector<QovListRow> selected = list.Selected();
    const auto row = selected.empty() ? list.Focused() : selected.front();
    return row && !row->name.IsParent() ? std::optional(row->name) : std::nullopt;
}

}  // namespace

void ShowProperties(HWND owner, BrowsePane& pane) {
    if (pane.List().SumSelection().rows > 1)
        TotalsPropertiesDlgProc(pane).RunModal(owner);
    else
        PropertiesDlgProc(pane, SingleItem(pane.List())).RunModal(owner);
}

}  // namespace qov
