#include "dialogs/step_icons.h"

#include <vector>

#include "zwl/pictures.h"
#include "zwl/tree_view.h"

namespace qov {
namespace {

// Rows of resources/pictures.txt, in the order of ScriptStepKind.
constexpr int kStepIcons[] = {2010, 2013, 2012, 2011, 2014, 2015, 2016, 2017, 2018, 2019, 2020, 2021,
                              2022, 2023, 2024, 2030, 2031, 2032, 2033, 2034, 2035, 2036, 2037};

}  // namespace

void SessLoadStepIcons(HWND window, int treeId) {
    std::vector<UniqueIcon> owners;
    std::vector<HICON> icons;
    for (const int resourceId : kStepIcons)
        icons.push_back(owners.emplace_back(ZWLLoadSmallIcon(resourceId)).get());
    ZWLTreeView(window, treeId).Icons(icons, icons);
}

}  // namespace qov
