// What a transfer statement does to two trees when nothing goes wrong.
#pragma once

#include <string>

#include "soak/snapshot.h"

namespace qov::test {

enum class Verb { Copy, Move, Sync, Clone };

struct Statement {
    Verb verb = Verb::Copy;
    bool fromHost = false;
    bool onlyText = false;  // *.txt in place of *.*
    bool subfolders = false;
    bool hidden = false;
    bool updateOnly = false;
    bool oneWay = false;
    bool overwrite = false;
    bool overwriteProtected = false;
    std::string otherSwitches;  // those that must make no difference to the result

    bool IsTwoWay() const { return verb == Verb::Sync && !oneWay; }
    std::string Text(const std::string& sourceTop, const std::string& targetTop) const;
};

struct Trees {
    Snapshot source;
    Snapshot target;
};

// Dated so, a file is the start of one whose transfer broke off.
inline constexpr int64_t kPartialTime = 12 * 3600 + 34 * 60 + 56;

// Of the folders, the result has only those that the target must have.
Trees Predict(const Statement& statement, const Trees& before);

}  // namespace qov::test
