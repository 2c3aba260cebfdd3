// The pictures of a bitmap button in its states.
#pragma once

#include "zwl/pictures.h"

namespace qov {

enum class FaceKind { Up, Down, Disabled, Checker };

UniqueBitmap ZWLMakeFace(FaceKind kind, HBITMAP image, SIZE size);

}  // namespace qov
