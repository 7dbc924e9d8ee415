// Processors per package, from a folder laid out as /sys/devices/system/cpu.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "metrics/topology.hpp"

namespace {

// A cpu folder whose processors lie in the packages given, one a processor.
class CpuFolder {
  public:
    explicit CpuFolder(const std::vector<int>& packages) {
        path_ = std::filesystem::temp_directory_path() /
                ("topology-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        for (size_t cpu = 0; cpu < packages.size(); ++cpu) {
            const auto topology = path_ / ("cpu" + std::to_string(cpu)) / "topology";
            std::filesystem::create_directories(topology);
            std::ofstream(topology / "physical_package_id") << packages[cpu] << '\n';
        }
    }
    ~CpuFolder() { std::filesystem::remove_all(path_); }
    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace

TEST(ProcessorsPerPackage, SeveralEqualPackagesGiveTheirSizeAnythingElseNone) {
    struct Case {
        std::vector<int> packages;
        int processors;  // asked for
        int expected;
    };
    const Case cases[] = {
        {{0, 0, 0, 1, 1, 1}, 6, 3},        // two packages of three
        {{0, 1, 0, 1, 0, 1, 0, 1}, 8, 4},  // interleaved
        {{0, 0, 0, 0}, 4, 0},              // one package
        {{0, 0, 0, 1}, 4, 0},              // of different sizes
        {{0, 0, 1, 1}, 6, 0},              // processors 4 and 5 have no file
        {{0, 0, 1, 1}, 2, 0},              // the first two alone: one package
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        const CpuFolder folder(c.packages);
        EXPECT_EQ(processors_per_package(c.processors, folder.path()), c.expected)
            << c.packages.size() << " processors listed, " << c.processors << " asked for";
    }
}
