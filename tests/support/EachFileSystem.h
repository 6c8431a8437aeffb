#pragma once
// A test fixture run on each file system that moving sets and files meets: one that swaps two entries and
// refuses a taken name in one step (the parameter false), and one that can do neither (true), where the
// callers take their two-step roads (RenameStop.h).
//
//     using StagedSetOnEachFileSystemTest = testing::OnEachFileSystem<StagedSetTest>;
//     INSTANTIATE_TEST_SUITE_P(Renames, StagedSetOnEachFileSystemTest, ::testing::Bool(), testing::fileSystemName);

#include "tests/support/RenameStop.h"

#include <gtest/gtest.h>

#include <string>

namespace krm::testing {

template <class Fixture> class OnEachFileSystem : public Fixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        renameInTwoSteps(inTwoSteps());
    }
    void TearDown() override
    {
        renameInTwoSteps(false);
        Fixture::TearDown();
    }
    static bool inTwoSteps() { return ::testing::WithParamInterface<bool>::GetParam(); }
};

inline std::string fileSystemName(const ::testing::TestParamInfo<bool>& run)
{
    return run.param ? "TwoSteps" : "OneStep";
}

} // namespace krm::testing
