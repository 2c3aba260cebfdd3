// A window's copy, move, synchronize and clone operations, from the selection to the end of the status sheet.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/log/result.h"
#include "filemanager/pane/pane_set.h"
#include "filemanager/transfer/confirm_dialog.h"
#include "filemanager/transfer/count_dialog.h"
#include "filemanager/transfer/transfer_plan.h"

namespace qov {

struct DroppedRows {
    PaneId source;
    std::optional<PaneRow> dragged;  // nothing: the whole selection
    std::optional<PaneRow> onto;     // nothing: the other pane's own folder
};

// Every operation is modal, and is refused while another is under way.
class Transfers {
public:
    Transfers(PaneSet& panes, OptionsEditor editOptions);

    // From the active pane to the other one.
    void Start(Operation operation);
    void StartDropped(Operation operation, const DroppedRows& drop);

    // Copies one file between the left and the remote pane's machines, whatever the mode, with complete paths. The
    // status sheet closes by itself. `from` is PaneId::Left or PaneId::Remote.
    [[nodiscard]] QovResult CopyPrepared(PaneId from, std::string_view sourcePath, std::string_view targetPath);

    // From the first question to the end of the sheet.
    bool Busy() const { return busy_; }
    bool SheetIsOpen() const { return sheetIsOpen_; }

    // For a closing window: ends the scripts, cancels an open sheet, and refuses whatever comes later.
    void Shutdown();

    // The activity counter of a running transfer to the remote machine.
    std::optional<int32_t> Stamp() const;

private:
    void BrowseStartOperation(Operation operation, BrowsePane& source, const DroppedRows* drop);
    bool Confirm(TransferPlan& plan, BrowsePane& source, BrowsePane& target, bool dropped) const;
    QovResult BrowseRunSession(const TransferPlan& plan, const TransferTotals& totals, BrowsePane& source,
                               BrowsePane& target);

    PaneSet& panes_;
    OptionsEditor editOptions_;
    bool busy_ = false;
    bool sheetIsOpen_ = false;
    bool closing_ = false;
};

}  // namespace qov
