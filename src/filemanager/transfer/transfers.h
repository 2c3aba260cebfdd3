// A window's transfers, from the selection to the end of the status sheet.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

#include "filemanager/pane/pane_set.h"
#include "filemanager/transfer/confirm_dialog.h"
#include "filemanager/transfer/count_dialog.h"
#include "filemanager/transfer/transfer_plan.h"
#include "status/session.h"

namespace qov {

inline constexpr int32_t kNoStamp = -1;

struct DroppedRows {
    PaneId source;
    std::optional<QovListRow> dragged;  // nothing: the whole selection
    std::optional<QovListRow> onto;     // nothing: the other pane's own folder
};

// Every operation is modal. A minimised status sheet enables the window, so another one can be asked for meanwhile:
// it is refused.
class Transfers final : private PaneObserver {
public:
    Transfers(PaneSet& panes, OptionsEditor editOptions) : panes_(panes), editOptions_(std::move(editOptions)) {}

    // From the active pane to the other one.
    void Start(TransferCommand command);
    void StartDropped(TransferCommand command, const DroppedRows& drop);

    // Copies one file from the machine of `from`, PaneId::Left or PaneId::Remote, to that of the other of the two,
    // whatever the mode. The paths are complete. True only when the file has arrived.
    [[nodiscard]] bool CopyPrepared(PaneId from, std::string_view sourcePath, std::string_view targetPath);

    // From the first question to the end of the sheet.
    bool Busy() const { return busy_; }
    bool SheetIsOpen() const { return sheetIsOpen_; }

    // For a closing window: ends the scripts, cancels an open sheet, and refuses whatever comes later.
    void Shutdown();

    // For a window that has lost a link. A run that vanished with it would look finished, so the window waits until the
    // run has said how it ended. False when there is none.
    bool CloseAfterRun();

    // The activity counter of a transfer with the remote machine, while there is one.
    std::optional<int32_t> Stamp() const;

private:
    enum class Origin { Command, Drop, Prepared };

    struct Operation {
        Origin origin;
        BrowsePane& source;
        BrowsePane& target;
        TransferPlan plan;
        bool closeOnFinish = false;
    };

    void StartOnRows(TransferCommand command, Origin origin, const DroppedRows& rows);
    QovResult BrowseStartOperation(Operation operation);
    bool Confirm(Operation& operation) const;
    TransferRequest RequestFor(const Operation& operation) const;
    QovResult BrowseRunSession(const Operation& operation, const TransferTotals& totals);
    void TidyPanes(const Operation& operation);

    void PaneAddCopiedItem(std::string_view sourcePath, std::string_view targetPath, std::string& lastFolder,
                           uint8_t targetPane, uint8_t sourcePane) override;
    void PaneRemovePath(std::string_view path, uint8_t pane) override;
    void PaneWriteFailed(std::string_view path, uint8_t pane) override;

    PaneSet& panes_;
    OptionsEditor editOptions_;

    // Each keeps its script, and so its links, for the next operation.
    QvSession remoteSession_;
    QvSession localSession_;

    std::set<BrowsePane*> stalePanes_;  // to be listed again when the sheet has closed
    bool copiedAny_ = false;
    bool busy_ = false;
    bool sheetIsOpen_ = false;
    bool closeAfterRun_ = false;
    bool closing_ = false;
};

}  // namespace qov
