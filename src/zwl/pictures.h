// The module's icons and bitmaps. resources/pictures.txt says which picture a resource id stands for.
#pragma once

#include <windows.h>

#include "common/basics/owned.h"

namespace qov {

using UniqueIcon = Owned<HICON, DestroyIcon>;
using UniqueBitmap = Owned<HBITMAP, DeleteObject>;

// A null instance is the module. Empty when there is no such resource.
UniqueIcon ZWLLoadIcon(int resourceId, HINSTANCE instance = nullptr);
UniqueIcon ZWLLoadSmallIcon(int resourceId, HINSTANCE instance = nullptr);
UniqueBitmap ZWLLoadBitmap(int resourceId, HINSTANCE instance = nullptr);

SIZE ZWLBitmapSize(HBITMAP bitmap);
UniqueBitmap ZWLCopyBitmap(HBITMAP bitmap);

}  // namespace qov
