// An owner-drawn list box shown as an outline tree. ZWLTreeView::Icons gives it its images.
#pragma once

#include <windows.h>

#include <string>

namespace qov {

// One entry. The owner keeps the nodes, and inserts and removes entries as branches open and close.
struct ZWLOutlineNode {
    std::string text;
    const ZWLOutlineNode* parent = nullptr;
    int level = 1;
    int image = 0;
    int selectedImage = 0;
    bool hasChildren = false;
    bool hasMoreSiblings = false;
    bool expanded = false;
    POINT expandBox{};  // Where the box was last drawn, for hit tests; 0, 0 without one.
};

// At the index, or at the end for -1. The list box has no strings of its own. Returns where it landed, or -1.
int ZWLOutlineInsert(HWND dialog, int id, ZWLOutlineNode& node, int index = -1);

}  // namespace qov
