// One line on the terminal that shows how far a transfer is.
#pragma once

#include <qov/script.h>

namespace qovhost {

// Draws nothing when standard error is not a terminal, and wipes its line when it goes.
class ProgressBar {
public:
    ProgressBar() = default;
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;
    ~ProgressBar();

    void Draw(const ScriptSlot& slot);

private:
    bool drawn_ = false;
};

}  // namespace qovhost
