// The statements of a file-manager operation.
#pragma once

#include <optional>
#include <vector>

#include "qov/options.h"
#include "status/run_request.h"
#include "status/statements/run_step.h"

namespace qov {

// The first name or path of the request that cannot go into a statement.
std::optional<std::string> FindUnsafeName(const TransferRequest& request);

class TransferLines {
public:
    struct Setting {
        bool connected = false;  // The script was kept from an earlier operation.
        bool restricted = false;
    };

    TransferLines(const TransferRequest& request, const QovOptions& options, Setting setting);

    // The first failure ends the run.
    RunStep SessNextLine(RunResult last, bool cancelled);

    bool AllPosted() const { return position_ == lines_.size(); }

private:
    std::vector<std::string> lines_;
    size_t position_ = 0;
};

}  // namespace qov
