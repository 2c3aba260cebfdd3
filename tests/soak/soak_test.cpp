// Random statements on random trees, each spoilt by one fault and then run again.
#include <gtest/gtest.h>

#include "common/basics/fixed_text.h"
#include "soak/soak_host.h"
#include "soak/verdict.h"
#include "support/files.h"
#include "support/relay.h"

namespace qov::test {
namespace {

constexpr uint32_t kUsualRounds = 11;
constexpr DWORD kNoSuchFolder = 34;

// More than it takes to open a session, and less than it takes to touch a file.
constexpr uint64_t kGreetingBytes = 1200;

constexpr const char* kFaultNames[] = {"no fault",   "link cut",  "killed",         "disk full",
                                       "unreadable", "one error", "source shrinks", "source vanishes"};

// The Hosts outlive the rounds, so that what one round leaves behind in them trips up a later one.
class Programs {
public:
    static std::string Path(bool faulty) { return faulty ? BuildPath("tests\\faulty_host.exe") : QovHostPath(); }

    SoakHost& Host(bool faulty) {
        std::optional<SoakHost>& host = hosts_[faulty];
        if (!host || !host->Running())
            host.emplace(Path(faulty));
        return *host;
    }

private:
    std::optional<SoakHost> hosts_[2];
};

class Round {
public:
    Round(uint32_t seed, Programs& programs) : seed_(seed), programs_(programs) {}

    // Returns how it went, for the tally.
    std::string Play() {
        const std::string fault = kFaultNames[static_cast<int>(scenario_.fault)];
        SCOPED_TRACE(testing::Message() << "scripts/soak 1 " << seed_ << "\n"
                                        << statement_ << "\n"
                                        << fault << " at the " << (scenario_.atSource ? "source" : "target")
                                        << " after " << scenario_.delay << ' ' << scenario_.victim);
        WriteSnapshot(source_, scenario_.trees.source);
        WriteSnapshot(target_, scenario_.trees.target);

        const Outcome first = Run(scenario_.fault);
        const bool struck = SharedFaultPlan().struck;
        SCOPED_TRACE(testing::Message() << "The first run gave " << first.exitCode << ": " << first.output);
        const Trees left = Read();
        Trees between = WithoutLeftovers(left);
        std::optional<FileState> sentBeforeTheChange;
        if (struck && !scenario_.victim.empty())
            sentBeforeTheChange = TakeOverTheChange(between);
        ExpectNothingLost(scenario_, between);
        EXPECT_TRUE(struck || first.exitCode == 0);
        // A file whose attributes could not be set is whole, so that a second attempt may skip it.
        if (first.exitCode == 0 && !SharedFaultPlan().struckAttributes)
            ExpectFirstRunDone(between, sentBeforeTheChange);

        const bool movedAway = !Exists(source_);
        const Outcome second = Run(Fault::None);
        EXPECT_EQ(second.exitCode, movedAway ? kNoSuchFolder : 0) << second.output;
        const Trees after = Read();
        ExpectDone(scenario_.statement, left, after);
        ExpectConverged(scenario_, between, after);
        return fault + (!struck ? ", not struck" : first.exitCode == 0 ? ", got over" : ", reported");
    }

private:
    Outcome Run(Fault fault) {
        const bool inFiles = scenario_.fault != Fault::None && scenario_.fault != Fault::LinkCut;
        const bool atHost = scenario_.atSource == scenario_.statement.fromHost;
        SoakHost& host = programs_.Host(inFiles && atHost);
        const size_t visits = host.Visits();
        Relay relay(host.Port());
        if (fault == Fault::LinkCut)
            relay.CutAfter(scenario_.delay);
        FaultPlan& plan = Arm(fault);

        constexpr const char* kCompressions[] = {"None", "Low", "High"};
        dir_.Write("run.kjs", ConnectLine(relay.Address(), kCompressions[seed_ % 3]) + statement_);
        ChildProcess guest(Programs::Path(inFiles && !atHost), "script run.kjs", {}, dir_.Path());
        const bool ended = WaitUntil([&] { return !guest.Running() || !host.Running(); });
        relay.Cut();  // Wine now and then keeps the sockets of an ended process open, which Windows does not.
        const std::optional<DWORD> exitCode = guest.Wait();
        EXPECT_TRUE(ended && exitCode) << "The statement did not end.";
        guest.Kill();
        if (fault == Fault::Killed && atHost && plan.struck)
            host.Wait();

        EXPECT_TRUE(host.WaitUntilAlone(visits + (relay.BytesCarried() > kGreetingBytes))) << "A session lives on.";
        EXPECT_TRUE(host.Running() || (fault == Fault::Killed && plan.struck)) << host.Output();
        if (fault == Fault::LinkCut)
            plan.struck = relay.BytesCarried() >= scenario_.delay;
        plan.fault = Fault::None;
        return {exitCode.value_or(STILL_ACTIVE), guest.Output()};
    }

    FaultPlan& Arm(Fault fault) const {
        FaultPlan& plan = SharedFaultPlan();
        EXPECT_TRUE(CopyText(plan.path, (scenario_.atSource ? source_ : target_) + scenario_.victim));
        plan.countdown = scenario_.delay;
        plan.lag = scenario_.lag;
        plan.struck = plan.struckAttributes = false;
        plan.fault = fault;
        return plan;
    }

    Trees Read() const { return {ReadSnapshot(source_), ReadSnapshot(target_)}; }

    // A temporary file stays when its process is killed, or when deleting it is what fails.
    Trees WithoutLeftovers(Trees trees) const {
        if (scenario_.fault == Fault::Killed || scenario_.fault == Fault::OneError) {
            for (Snapshot* tree : {&trees.source, &trees.target})
                std::erase_if(tree->files, [](const auto& file) { return file.first.ends_with(".TMP"); });
        }
        return trees;
    }

    // A source changed under the statement, which may have gone by the old version or by the new one. Returns the
    // old version of a shrunk file when that was sent whole.
    std::optional<FileState> TakeOverTheChange(Trees& found) {
        const std::string& path = scenario_.victim;
        Trees& trees = scenario_.trees;
        const FileState old = trees.source.files[path];
        const std::optional<FileState> copy = found.target.Find(path);
        if (copy == old)
            trees.target.files[path] = old;

        // A move may have taken what was left of it.
        const std::optional<FileState> rest = found.source.files.contains(path) ? found.source.Find(path) : copy;
        trees.source.files.erase(path);
        if (scenario_.fault == Fault::Shrinks) {
            EXPECT_TRUE(rest && rest->content == old.content.substr(0, old.content.size() / 3)) << Describe(rest);
            trees.source.files[path] = rest.value_or(old);
        } else if (copy && copy == trees.target.Find(path) && !found.source.files.contains(path)) {
            // It went before it was sent, and perhaps after the job that runs the other way had looked for it.
            trees.target.files.erase(path);
            found.target.files.erase(path);
        }
        if (scenario_.fault == Fault::Vanishes)
            NoteFolderEmptiedBy(path);
        return scenario_.fault == Fault::Shrinks && copy == old ? std::optional(old) : std::nullopt;
    }

    // A target folder is made for the first thing that arrives in it, so one whose only file went may or may not be
    // there after the first run.
    void NoteFolderEmptiedBy(const std::string& path) {
        const size_t end = path.rfind('\\');
        if (end == path.npos)
            return;
        const std::string folder = path.substr(0, end + 1);
        const Snapshot& source = scenario_.trees.source;
        const auto file = source.files.lower_bound(folder);
        const auto inner = source.folders.upper_bound(folder);
        const bool holdsFiles = file != source.files.end() && file->first.starts_with(folder);
        const bool holdsFolders = inner != source.folders.end() && inner->starts_with(folder);
        if (!holdsFiles && !holdsFolders)
            uncertainFolder_ = folder;
    }

    // A source that changed after it was sent leaves the first run to be judged by the version that it sent.
    void ExpectFirstRunDone(Trees found, const std::optional<FileState>& sent) const {
        Trees before = scenario_.trees;
        if (sent) {
            before.source.files[scenario_.victim] = *sent;
            if (found.source.files.contains(scenario_.victim))
                found.source.files[scenario_.victim] = *sent;
        }
        if (uncertainFolder_) {
            for (std::set<std::string>* folders :
                 {&before.source.folders, &before.target.folders, &found.target.folders})
                folders->erase(*uncertainFolder_);
        }
        ExpectDone(scenario_.statement, before, found);
    }

    const uint32_t seed_;
    Programs& programs_;
    Scenario scenario_ = MakeScenario(seed_);
    const TempDir dir_;
    const std::string source_ = dir_ / "from\\";
    const std::string target_ = dir_ / "to\\";
    const std::string statement_ = scenario_.statement.Text(source_, target_);
    std::optional<std::string> uncertainFolder_;
};

TEST(Soak, NothingIsLostAndASecondRunConverges) {
    const uint32_t firstSeed = Setting("QOV_SOAK_SEED", 1);
    Programs programs;
    std::map<std::string, int> tally;
    for (uint32_t round = 0; round < Setting("QOV_SOAK_ROUNDS", kUsualRounds); ++round)
        ++tally[Round(firstSeed + round, programs).Play()];
    for (const auto& [ending, count] : tally)
        std::printf("rounds: %d %s\n", count, ending.c_str());
}

}  // namespace
}  // namespace qov::test
