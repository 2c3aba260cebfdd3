/*
 * Turns a seed into a test round: a statement, two related trees and a fault placed where it is
 * likely to hurt. All chance comes from one generator, so one draw more or less can change
 * everything drawn after it for a given seed. The statement comes first, then both trees are grown
 * together, and last the fault is aimed with the help of the predicted result.
 */
#include "soak/scenario.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

#include "support/files.h"
#include "support/random_bytes.h"

namespace qov::test {
namespace {

constexpr size_t kBlock = 4096;
constexpr int64_t kDay = 24 * 3600;

class Dice {
public:
    explicit Dice(uint32_t seed) : engine_(seed) {}

    // The limit must not be 0; callers add 1, or check first, where a range could be empty.
    uint32_t Below(size_t limit) { return engine_() % limit; }
    bool OneIn(uint32_t count) { return Below(count) == 0; }
    std::string Bytes(size_t size) { return RandomBytes(size, engine_()); }

    template <class Item>
    Item Pick(std::initializer_list<Item> items) {
        return items.begin()[Below(items.size())];
    }

private:
    std::mt19937 engine_;
};

// Around the sizes at which a transfer changes its ways: a block, a read, the receiver's buffer.
std::string Content(Dice& dice) {
    const size_t size =
        dice.Pick<size_t>({0, 1, 100, kBlock, kBlock, 3 * kBlock, 20 * kBlock, 64 * kBlock, 200 * kBlock});
    // One in three keeps the exact size. The others grow by up to as much again, so a block
    // becomes 4096 to 8192 bytes.
    const size_t extra = dice.OneIn(3) ? 0 : dice.Below(size + 1);
    return dice.OneIn(8) ? std::string(size + extra, 'z') : dice.Bytes(size + extra);
}

std::string Edited(Dice& dice, const std::string& content) {
    const size_t anywhere = dice.Below(content.size() + 1);
    // About half the edits are moved down to a block boundary: 5000 becomes 4096.
    const size_t at = dice.OneIn(2) ? anywhere : anywhere / kBlock * kBlock;
    const std::string head = content.substr(0, at);
    const std::string tail = content.substr(at);
    const std::string news = dice.Bytes(dice.Below(2 * kBlock));
    return dice.Pick<std::string>({content, head, tail, tail + head, head + news + tail, content + news, news});
}

FileState Dated(Dice& dice, std::string content) {
    // Against the model's tolerance of 2, files 0 or 1 apart count as equally old in a Sync, while
    // files 10 apart do not.
    return {std::move(content), kLatestMadeUpTime - dice.Pick<int64_t>({0, 1, 10, kDay, 2 * kDay, 400 * kDay}),
            dice.OneIn(5) ? dice.Pick<DWORD>({FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN}) : 0};
}

// Fills a folder in those trees that have it; the others are null.
void Grow(Dice& dice, Snapshot* source, Snapshot* target, const std::string& folder) {
    const bool top = folder.empty();
    const bool hollow = !top && dice.OneIn(4);
    for (const char* name : {"a.txt", "two words.txt", "caf\xE9.txt", "b.txt2", "data.bin", "plain", "x.y.zip"}) {
        if (hollow || dice.OneIn(top ? 4 : 2))
            continue;
        const std::string content = Content(dice);
        // The two draws are separate, so a name may end up in both trees, in one or in neither.
        // The target's version is an edit of the same content.
        if (source && !dice.OneIn(5))
            source->files[folder + name] = Dated(dice, content);
        if (target && dice.OneIn(2))
            target->files[folder + name] = Dated(dice, Edited(dice, content));
    }
    for (const char* name : {"sub\\", "folder.txt\\"}) {
        // Depth thins the folders out: certain at the top, one in 3 a level down, one in 5 below
        // that, so the recursion dies out.
        if (!dice.OneIn(1 + 2 * std::ranges::count(folder, '\\')))
            continue;
        // A null tree is passed on down, so nothing is put below a folder that the tree lacks.
        Snapshot* const inSource = dice.OneIn(5) ? nullptr : source;
        Snapshot* const inTarget = dice.OneIn(3) ? nullptr : target;
        for (Snapshot* const tree : {inSource, inTarget}) {
            if (tree)
                tree->folders.insert(folder + name);
        }
        Grow(dice, inSource, inTarget, folder + name);
    }
}

Statement MakeStatement(Dice& dice) {
    Statement statement{.verb = dice.Pick({Verb::Copy, Verb::Move, Verb::Sync, Verb::Clone}),
                        .fromHost = dice.OneIn(2),
                        .onlyText = dice.OneIn(6),
                        .subfolders = !dice.OneIn(6),
                        .overwrite = !dice.OneIn(4),
                        .overwriteProtected = dice.OneIn(2)};
    statement.hidden = statement.verb != Verb::Clone && dice.OneIn(2);
    statement.updateOnly = statement.verb != Verb::Clone && dice.OneIn(10);
    statement.oneWay = statement.verb == Verb::Sync && dice.OneIn(3);
    for (const char* words : {" /Delta=No", " /CrashRecovery=No", " /OnError=2"})
        statement.otherSwitches += dice.OneIn(3) ? words : "";
    return statement;
}

// So that the fault mostly comes while there is work to spoil.
void Aim(Dice& dice, Scenario& scenario) {
    const Snapshot& target = scenario.trees.target;
    std::vector<std::string> sent;
    size_t newBytes = 0;
    for (const auto& [path, file] : Predict(scenario.statement, scenario.trees).target.files) {
        // This holds also when the target has no such file yet. What a two-way Sync sends back to
        // the source is not counted.
        if (target.Find(path) != file)
            sent.push_back(path);
        newBytes += target.files.contains(path) ? 0 : file.content.size();
    }

    const Fault fault = scenario.fault;
    const bool aboutSource = fault == Fault::Shrinks || fault == Fault::Vanishes;
    scenario.atSource = aboutSource || (fault != Fault::DiskFull && dice.OneIn(2));
    if (fault == Fault::LinkCut) {
        scenario.delay = dice.Below(dice.OneIn(8) ? kBlock : newBytes + 4 * kBlock);
    } else if (!aboutSource) {
        const bool anyOperation = fault == Fault::Killed || fault == Fault::OneError;
        // Counted in operations here, in bytes for a cut link. With 3 files to send, a kill lets 0
        // to 12 operations pass, a full disk 0 to 3.
        scenario.delay = dice.Below((anyOperation ? 4 : 1) * sent.size() + 1);
        scenario.lag = dice.OneIn(3) ? 0 : dice.Below(3000);
    } else if (sent.empty()) {
        scenario.fault = Fault::None;
    } else {
        // The larger of two, which is likelier to be caught half read.
        const std::initializer_list<std::string> two = {sent[dice.Below(sent.size())], sent[dice.Below(sent.size())]};
        // What is sent comes from the source, so the lookup by [] finds an entry and adds none.
        scenario.victim = std::ranges::max(
            two, {}, [&](const std::string& path) { return scenario.trees.source.files[path].content.size(); });
        scenario.delay = dice.Pick({0, 0, 1, 2, 2, 3});
        if (scenario.delay > 0 && scenario.statement.otherSwitches.find("Delta") == std::string::npos)
            scenario.statement.otherSwitches += " /Delta=No";
    }
}

}  // namespace

Scenario MakeScenario(uint32_t seed) {
    // In turn, so that even a short run meets each.
    using enum Fault;
    // Eleven seeds in a row meet all of them: seed 8 gives Vanishes, seed 11 None again.
    constexpr Fault kFaults[] = {None,    LinkCut, Killed,   DiskFull, Unreadable, OneError,
                                 Shrinks, LinkCut, Vanishes, Killed,   OneError};
    Dice dice(seed);
    Scenario scenario{.statement = MakeStatement(dice), .fault = kFaults[seed % std::size(kFaults)]};
    Grow(dice, &scenario.trees.source, &scenario.trees.target, "");
    Aim(dice, scenario);
    return scenario;
}

}  // namespace qov::test
