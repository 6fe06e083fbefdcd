// Every fuzz target over its seeds and over the inputs kept in regressions/
// (one folder per target, never empty), in the normal build and the
// sanitizer build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tools/fuzz/fuzz_targets.h"

void PrintTo(const FuzzTarget& t, std::ostream* os) { *os << t.name; }

namespace {

namespace fs = std::filesystem;

void Feed(const FuzzTarget& t, const std::string& input) {
  t.run(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

class FuzzTargetInputs : public testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzTargetInputs, SeedsAndKeptInputsRunClean) {
  const FuzzTarget& t = GetParam();
  Feed(t, "");
  for (const std::string& seed : t.seeds()) Feed(t, seed);
  fs::path kept = fs::path(VORNEDAL_FUZZ_REGRESSIONS) / t.name;
  ASSERT_TRUE(fs::is_directory(kept)) << kept << " is missing";
  int inputs = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(kept)) {
    std::ifstream in(e.path(), std::ios::binary);
    ASSERT_TRUE(in) << e.path();
    SCOPED_TRACE(e.path().string());
    Feed(t, std::string(std::istreambuf_iterator<char>(in), {}));
    ++inputs;
  }
  EXPECT_GT(inputs, 0) << kept << " holds no input";
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzTargetInputs, testing::ValuesIn(FuzzTargets()),
                         [](const testing::TestParamInfo<FuzzTarget>& info) {
                           return info.param.name;
                         });

TEST(FuzzRegressions, EveryKeptFolderNamesATarget) {
  fs::path kept(VORNEDAL_FUZZ_REGRESSIONS);
  ASSERT_TRUE(fs::is_directory(kept)) << kept << " is missing";
  for (const fs::directory_entry& e : fs::directory_iterator(kept))
    EXPECT_NE(FindFuzzTarget(e.path().filename().string()), nullptr) << e.path();
}

}  // namespace
