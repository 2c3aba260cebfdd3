// How the file dialogs write an item's name, size and dates.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "engine/util/date_time.h"
#include "engine/util/file_entry.h"
#include "filemanager/model/row.h"

namespace qov {

// The name that requests give: a file without extension ends in a dot.
std::string DottedName(const RowName& name);

// "1KB (1,536 bytes)"
std::string FileSizeText(uint64_t size);

// A size in the largest unit that it fills, as "1.50" and "KB". Both are empty below one kilobyte.
struct ScaledSize {
    std::string number;
    std::string unit;
};
ScaledSize ScaleSize(uint64_t size, char decimalSeparator);

enum class WithTime : bool { No, Yes };

std::string FileDateText(const QovDateTime& local, WithTime withTime, DateOrder order);

struct DateControls {
    int created, modified, accessed;
};

// In local time and the user's order.
void ShowFileDates(HWND dialog, DateControls controls, const FileDates& dates);

}  // namespace qov
