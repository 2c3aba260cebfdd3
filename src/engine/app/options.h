// The process-wide options and their defaults.
#pragma once

#include <cstdint>

#include "qov/options.h"

namespace qov {

// The values are the ids of the options sheet's pages.
enum class OptionsPage : uint16_t { All = 0, Transfer = 4410, Confirmation = 4425, Layout = 4440, Logging = 4465 };

// Resets the fields that belong to the page.
void QovOptionsDefault(QovOptions& options, OptionsPage page);

// For the application's window thread only.
QovOptions& Options();

}  // namespace qov
