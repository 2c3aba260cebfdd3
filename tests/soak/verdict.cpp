/*
 * Judges the trees on the disk against what Predict says the statement should make of them.
 * Histories lines up the old, the predicted and the found version of every path on both sides, and
 * the three Expect functions differ in which of these must agree. After a success the match is
 * exact. After a fault a half-done state is accepted, and after a second run content and time must
 * be right.
 */
#include "soak/verdict.h"

#include <gtest/gtest.h>

namespace qov::test {
namespace {

using Version = std::optional<FileState>;

// The member pointer lets one loop serve both trees, as in `(before.*side.tree).Find(path)`.
struct Side {
    const char* name;
    Snapshot Trees::*tree;
};

constexpr Side kSides[] = {{"source", &Trees::source}, {"target", &Trees::target}};

// One path on one side.
struct History {
    std::string path;
    Side side;
    Version before, wanted, found;
};

std::ostream& operator<<(std::ostream& out, const History& file) {
    return out << file.side.name << " \"" << file.path << "\"\n  before: " << Describe(file.before)
               << "\n  wanted: " << Describe(file.wanted) << "\n  found:  " << Describe(file.found);
}

// Takes the union of the paths in all three trees, so a file that nobody asked for shows up as
// well: before and wanted are empty, and found is not.
std::vector<History> Histories(const Trees& before, const Trees& wanted, const Trees& found) {
    std::vector<History> histories;
    for (const Side& side : kSides) {
        std::set<std::string> paths;
        for (const Trees* trees : {&before, &wanted, &found}) {
            for (const auto& [path, file] : (trees->*side.tree).files)
                paths.insert(path);
        }
        for (const std::string& path : paths) {
            histories.push_back({path, side, (before.*side.tree).Find(path), (wanted.*side.tree).Find(path),
                                 (found.*side.tree).Find(path)});
        }
    }
    return histories;
}

// Attributes are set in a step of their own, which a fault may come between.
bool SameData(const Version& a, const Version& b) {
    // Two absent files count as the same, one absent file does not.
    return a && b ? a->content == b->content && a->written == b->written : !a && !b;
}

// If "abcdef" is wanted, "abc" passes when it bears kPartialTime, but "abx" or an "abc" with
// another time does not. A missing file passes only if one is wanted or there was none before.
bool IsOnItsWay(const History& file) {
    if (SameData(file.found, file.before) || SameData(file.found, file.wanted))
        return true;
    // An overwrite gives up the old content, and a copy that fails is removed.
    return file.wanted && (!file.found || (file.found->written == kPartialTime &&
                                           file.wanted->content.starts_with(file.found->content)));
}

}  // namespace

void ExpectDone(const Statement& statement, const Trees& before, const Trees& after) {
    const Trees wanted = Predict(statement, before);
    for (const History& file : Histories(before, wanted, after))
        EXPECT_TRUE(file.found == file.wanted) << "Success was reported, but see the " << file;
    // Extra target folders are let through here; only the clone below demands the exact set.
    for (const std::string& folder : wanted.target.folders)
        EXPECT_TRUE(after.target.folders.contains(folder)) << "The target lacks " << folder;
    if (statement.verb == Verb::Clone && statement.subfolders && !statement.onlyText) {
        EXPECT_EQ(after.target.folders, before.source.folders);
    }
}

void ExpectNothingLost(const Scenario& scenario, const Trees& after) {
    const Trees wanted = Predict(scenario.statement, scenario.trees);
    for (const History& file : Histories(scenario.trees, wanted, after)) {
        // Overwriting a file with an identical one leaves before equal to wanted, yet the file is
        // written anew, so a fault may leave it partial or missing.
        const bool replacedByItsLike = file.side.tree == &Trees::target && scenario.statement.overwrite &&
                                       scenario.statement.verb != Verb::Sync && file.before &&
                                       file.before == scenario.trees.source.Find(file.path);
        if (file.before == file.wanted && !replacedByItsLike) {
            EXPECT_TRUE(file.found == file.before) << "It was to stay as it was: the " << file;
        } else {
            EXPECT_TRUE(IsOnItsWay(file)) << "Neither old, new nor marked as partial: the " << file;
        }
        // A source file that a move took away must be whole on the target, or its content is gone.
        if (file.side.tree == &Trees::source && file.before && !file.found && !file.wanted) {
            EXPECT_TRUE(SameData(after.target.Find(file.path), file.before)) << "Whole on neither side: the " << file;
        }
    }
}

void ExpectConverged(const Scenario& scenario, const Trees& between, const Trees& after) {
    for (const History& file : Histories(scenario.trees, Predict(scenario.statement, scenario.trees), after)) {
        // An update-only statement passes over files that the target lacks. If the first run lost
        // one, the second cannot be asked to bring it back.
        const bool noLongerAnUpdate = scenario.statement.updateOnly && !(between.*file.side.tree).Find(file.path);
        if (file.wanted && !noLongerAnUpdate) {
            EXPECT_TRUE(SameData(file.found, file.wanted)) << "A second run did not mend the " << file;
        }
    }
}

}  // namespace qov::test
