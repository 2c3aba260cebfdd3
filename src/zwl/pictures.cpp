#include "zwl/pictures.h"

#include "zwl/system.h"

namespace qov {
namespace {

HANDLE Load(HINSTANCE instance, int resourceId, UINT type, int size) {
    return LoadImageA(instance ? instance : ZWLInstance(), MAKEINTRESOURCEA(resourceId), type, size, size, 0);
}

}  // namespace

UniqueIcon ZWLLoadIcon(int resourceId, HINSTANCE instance) {
    return UniqueIcon(static_cast<HICON>(Load(instance, resourceId, IMAGE_ICON, GetSystemMetrics(SM_CXICON))));
}

UniqueIcon ZWLLoadSmallIcon(int resourceId, HINSTANCE instance) {
    return UniqueIcon(static_cast<HICON>(Load(instance, resourceId, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON))));
}

UniqueBitmap ZWLLoadBitmap(int resourceId, HINSTANCE instance) {
    return UniqueBitmap(static_cast<HBITMAP>(Load(instance, resourceId, IMAGE_BITMAP, 0)));
}

SIZE ZWLBitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

UniqueBitmap ZWLCopyBitmap(HBITMAP bitmap) {
    return UniqueBitmap(static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, 0)));
}

}  // namespace qov
