/*
 * Checks the window's geometry and its icon cache as plain calculations, without creating a
 * window. The layout tests vary a common input of 804 by 600 pixels and compare the frames that
 * PlaceControls returns for single controls. The cache test depends on the order of its calls,
 * since each one changes which icon is the oldest.
 */
#include "filemanager/model/layout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "filemanager/model/icon_slots.h"
#include "filemanager/model/pane_id.h"
#include "filemanager/model/toolbar_table.h"

namespace qov {
namespace {

constexpr Extent kScreen{1024, 768};
constexpr LayoutInput kInput{.client = {804, 600}, .character = {7, 16}, .button = {20, 20}, .comboHeight = 21};

std::optional<Frame> PlaceOf(const LayoutInput& input, uint16_t control) {
    const auto placements = PlaceControls(input);
    const auto found = std::find_if(placements.begin(), placements.end(),
                                    [&](const Placement& placement) { return placement.control == control; });
    return found == placements.end() ? std::nullopt : std::optional(found->frame);
}

TEST(WindowModel, GeometryIsInThousandthsOfTheScreen) {
    // An empty geometry stands for a tenth of the screen as margin and eight tenths as size,
    // rounded down: 768 / 10 gives 76, and 1024 * 8 / 10 gives 819.
    EXPECT_EQ(FrameFromGeometry({}, kScreen), (Frame{102, 76, 819, 614}));
    EXPECT_EQ(FrameFromGeometry({0, 500, 1000, 250}, kScreen), (Frame{1, 384, 1024, 192}));

    EXPECT_EQ(GeometryFromFrame({512, 192, 256, 768}, kScreen), (WindowGeometry{500, 250, 250, 1000}));
    // Positions off the screen, here -4 and 769 of 768 lines, are stored as 0, but an x of -1
    // yields no geometry at all.
    EXPECT_EQ(GeometryFromFrame({-4, 769, 512, 384}, kScreen), (WindowGeometry{0, 0, 500, 500}));
    EXPECT_EQ(GeometryFromFrame({-1, 0, 512, 384}, kScreen), std::nullopt);
}

TEST(WindowModel, PanesShareTheWidthAndTakeTheRoomOfHiddenBars) {
    EXPECT_EQ(PlaceOf(kInput, IDC_LEFT_LIST), (Frame{0, 72, 400, 507}));
    EXPECT_EQ(PlaceOf(kInput, IDC_REMOTE_PATH), (Frame{466, 47, 338, 21}));
    EXPECT_EQ(PlaceOf(kInput, IDC_SECOND_STATUS), (Frame{404, 581, 400, 19}));

    LayoutInput bare = kInput;
    bare.toolbar = bare.statusLines = false;
    // Without the toolbar the list starts at 43 instead of 72, and without the status line it
    // reaches the bottom: 507 + 29 + 21 = 557, and 43 + 557 = 600.
    EXPECT_EQ(PlaceOf(bare, IDC_REMOTE_LIST), (Frame{404, 43, 400, 557}));

    bare.client = {1, 1};
    for (const auto& [control, frame] : PlaceControls(bare))
        EXPECT_TRUE(frame.width >= 0 && frame.height >= 0) << control;
}

TEST(WindowModel, RestrictedToolbarClosesTheScriptButtonsGap) {
    LayoutInput restricted = kInput;
    restricted.restricted = true;
    EXPECT_EQ(PlaceOf(restricted, IDM_SCRIPT), std::nullopt);
    EXPECT_EQ(PlaceOf(restricted, IDM_LOCAL), PlaceOf(kInput, IDM_SCRIPT));
}

TEST(WindowModel, SmallestWindowStillHoldsEveryButtonAndSomeRows) {
    for (const bool toolbar : {true, false}) {
        for (const bool statusLines : {true, false}) {
            LayoutInput input = kInput;
            input.toolbar = toolbar;
            input.statusLines = statusLines;
            // The smallest size depends on which bars are shown, so it is computed anew for each
            // of the four combinations.
            input.client = SmallestClient(input);
            const auto isShown = [&](uint16_t control) {
                const bool isButton =
                    std::ranges::any_of(kToolbar, [&](const auto& b) { return b.command == control; });
                const bool isStatus =
                    control == IDC_LEFT_STATUS || control == IDC_REMOTE_STATUS || control == IDC_SECOND_STATUS;
                return (toolbar || !isButton) && (statusLines || !isStatus);
            };
            for (const auto& [control, frame] : PlaceControls(input)) {
                if (!isShown(control))
                    continue;
                EXPECT_LE(frame.x + frame.width, input.client.width) << control;
                EXPECT_LE(frame.y + frame.height, input.client.height) << control;
            }
            EXPECT_GE(PlaceOf(input, IDC_REMOTE_LIST)->height, 5 * input.character.height);
            EXPECT_GE(PlaceOf(input, IDC_REMOTE_PATH)->width, 10 * input.character.width);
            if (statusLines) {
                EXPECT_GE(PlaceOf(input, IDC_LEFT_STATUS)->height, input.character.height);
            }
        }
    }
    LayoutInput wide = kInput;
    wide.button.width = 40;
    wide.client = SmallestClient(wide);
    // With buttons this wide the toolbar sets the smallest width: its last button ends exactly 10
    // pixels before the edge.
    EXPECT_EQ(PlaceOf(wide, IDM_DETAILS)->x + 40 + 10, wide.client.width);
}

TEST(WindowModel, FullIconCacheGivesUpTheLeastRecentlyUsed) {
    IconSlots slots(3);
    for (const char* key : {"a", "b", "c"})
        slots.IconCacheSlot(key);
    // The touch makes "b" the oldest entry, so "d" takes over slot 1.
    EXPECT_EQ(slots.IconCacheTouch("a"), 0u);

    EXPECT_EQ(slots.IconCacheSlot("d"), 1u);
    EXPECT_EQ(slots.IconCacheTouch("b"), std::nullopt);
    // A hit keeps its slot and counts as a use. That leaves "a" as the oldest, and "e" gets slot
    // 0.
    EXPECT_EQ(slots.IconCacheSlot("c"), 2u);
    EXPECT_EQ(slots.IconCacheSlot("e"), 0u);
}

}  // namespace
}  // namespace qov
