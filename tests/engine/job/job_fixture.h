// A job between a source folder and a target folder, for tests that run once in each direction.
#pragma once

#include <gmock/gmock.h>

#include "../job_rig.h"
#include "engine/delta/checksums.h"
#include "fixtures/file_fixtures.h"
#include "support/files.h"

namespace qov::test {

constexpr JobFlags kOverwrite = kOverwriteAll;
constexpr JobFlags kDelta = kOverwriteAll | JobFlag::Delta;
constexpr JobFlags kMove = kOverwriteAll | JobFlag::DeleteSource | JobFlag::Subfolders;
constexpr JobFlags kPurge = {JobFlag::Purge, JobFlag::TestExistence, JobFlag::IncludeHidden, JobFlag::Subfolders};

class JobFixture : public testing::TestWithParam<bool> {
protected:
    JobFixture() {
        dir.MakeFolder("from");
        dir.MakeFolder("to");
    }

    JobFlags Directed(JobFlags flags) const { return flags.set(JobFlag::FromHost, GetParam()); }
    RigEnd& Receiver() { return GetParam() ? rig.guest : rig.host; }
    RigEnd& Sender() { return GetParam() ? rig.host : rig.guest; }

    void Start(JobFlags flags, std::string_view source = "from\\*.*", std::string_view target = "to\\*.*") {
        rig.Start(Directed(flags), dir / source, dir / target);
    }

    QovResult Run(JobFlags flags, std::string_view source = "from\\*.*", std::string_view target = "to\\*.*") {
        Start(flags, source, target);
        return rig.Result().result;
    }

    Tree From() const { return ReadTree(dir / "from"); }
    Tree To() const { return ReadTree(dir / "to"); }

    std::vector<QovResult> Questions() const {
        std::vector<QovResult> asked;
        for (const ResultBlock& question : rig.questions)
            asked.push_back(question.status);
        return asked;
    }

    TempDir dir;
    JobRig rig;
};

inline std::string DirectionName(const testing::TestParamInfo<bool>& info) {
    return info.param ? "FromHost" : "ToHost";
}

}  // namespace qov::test
