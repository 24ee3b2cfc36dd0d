// The copy of a script archive out of the assets: whole or not at all, since an
// archive in the writable folder is never replaced later.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/SGFileUtils.h"
#include "host/PythonImport.h"

namespace fs = std::filesystem;
using stage2d::SGFileUtils;
using stage2d::host::CIOUtils;

namespace {

class ArchiveCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/stage2d-copy-XXXXXX";
    m_dir = mkdtemp(tmpl);
    fs::create_directories(m_dir + "/assets/bin");
    fs::create_directories(m_dir + "/out");
    m_bytes.assign(64 * 1024, '\0');
    for (size_t i = 0; i < m_bytes.size(); ++i) m_bytes[i] = static_cast<char>(i * 7 + 1);
    std::ofstream(m_dir + "/assets/bin/system.ppk", std::ios::binary) << m_bytes;
    ASSERT_TRUE(SGFileUtils::getInstance()->setAssetsRoot(m_dir + "/assets"));
  }
  void TearDown() override {
    SGFileUtils::destroyInstance();
    fs::remove_all(m_dir);
  }
  std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::string m_dir, m_bytes;
};

}  // namespace

TEST_F(ArchiveCopyTest, ACompleteCopyLeavesOnlyTheArchive) {
  const std::string out = m_dir + "/out/system.ppk";
  ASSERT_TRUE(CIOUtils::GetInstance()->CopyAssertFileToCwd("bin/system.ppk", out.c_str()));
  EXPECT_EQ(read(out), m_bytes);
  EXPECT_FALSE(fs::exists(out + ".part"));
}

// The file-size limit cuts the write short, as a full disk or a killed process would.
TEST_F(ArchiveCopyTest, ACutCopyLeavesNothingBehind) {
  const std::string out = m_dir + "/out/system.ppk";
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit small = saved;
  small.rlim_cur = 4096;
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool copied = CIOUtils::GetInstance()->CopyAssertFileToCwd("bin/system.ppk", out.c_str());
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(copied);
  EXPECT_FALSE(fs::exists(out));
  EXPECT_FALSE(fs::exists(out + ".part"));
  // The next start copies it again, whole.
  ASSERT_TRUE(CIOUtils::GetInstance()->CopyAssertFileToCwd("bin/system.ppk", out.c_str()));
  EXPECT_EQ(read(out), m_bytes);
}

TEST_F(ArchiveCopyTest, MissingAssetOrFolderCopiesNothing) {
  EXPECT_FALSE(CIOUtils::GetInstance()->CopyAssertFileToCwd("bin/none.ppk", (m_dir + "/out/x.ppk").c_str()));
  EXPECT_FALSE(CIOUtils::GetInstance()->CopyAssertFileToCwd("bin/system.ppk", (m_dir + "/no/such/x.ppk").c_str()));
  EXPECT_TRUE(fs::is_empty(m_dir + "/out"));
}
