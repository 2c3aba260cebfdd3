// A dialog that writes down its events, and a fixture that has one open.
#pragma once

#include <gmock/gmock.h>

#include <utility>

#include "common/basics/strings.h"
#include "sample_ids.h"
#include "support/window_kit.h"
#include "zwl/dialog.h"

namespace qov::test {

using Texts = std::vector<std::string>;

struct SampleDialog : Dialog {
    SampleDialog() : Dialog(IDD_SAMPLE) {}

    // One text per event lets a test compare a whole sequence at once: activating row 0 of list
    // 102 gives "activate 102 0". Events without a value end in 0.
    void Note(const char* event, int id, int value = 0) { events.push_back(Format("%s %d %d", event, id, value)); }

    void OnCommand(int id) override { Note("command", id); }
    void OnEditChange(int id) override { Note("edit", id); }
    void OnPanelClick(int id) override { Note("panel", id); }
    void OnSelChange(int id, int index) override { Note("select", id, index); }
    void OnCloseUp(int id, int index) override { Note("close-up", id, index); }
    void OnComboEnter(int id) override { Note("enter", id); }
    void OnListActivate(int id, int row) override { Note("activate", id, row); }
    // The column takes the place of the control id, so "column 2 1" does not tell which list was
    // clicked.
    void OnColumnClick(int, int column, bool direction) override { Note("column", column, direction); }
    void OnTreeSelect(int id, HTREEITEM) override { Note("tree-select", id); }
    void OnTreeExpand(int id, HTREEITEM, bool expanded) override { Note("tree-expand", id, expanded); }
    // Kept apart from events, so selection and focus changes don't mix with the texts, and
    // TakeEvents leaves them in place.
    void OnItemState(int, const ZWLItemState& change) override { states.push_back(change); }
    void OnDrop(int, const ZWLDrop& drop) override {
        events.push_back(Format("drop %d from %d on %d", drop.op, drop.sourceItem, drop.targetItem));
    }

    Texts events;
    std::vector<ZWLItemState> states;
};

struct SampleTest : testing::Test {
    void SetUp() override {
        ui.Call([&] { dialog.OpenModeless(nullptr, ZWL_DLG_NOESC); });
        window = WaitForWindow("Sample");
    }

    Texts TakeEvents() {
        // Swaps the log for an empty one on the window thread, so a second call returns only later
        // events.
        return ui.Call([&] { return std::exchange(dialog.events, {}); });
    }

    // Declared before ui and therefore destroyed after it.
    SampleDialog dialog;
    UiThread ui;
    HWND window = nullptr;
};

}  // namespace qov::test
