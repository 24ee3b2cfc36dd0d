// File utilities over a real assets folder and a real zip package made here.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/SGFileUtils.h"

namespace fs = std::filesystem;
using stage2d::SGFileUtils;

namespace {

// Builds a small asset tree in a temporary folder, once as plain files and once inside a zip
// package, and runs the same checks on both kinds of root. A name is resolved through the search
// paths and resolution folders, then read from disk or from the package, and the outcome is cached
// until the settings change or the cache is purged. The utilities are a singleton, so the fixtures
// destroy it before and after each test to keep settings and cache from leaking. This constant
// holds zero bytes and therefore needs its explicit length of 13; a read that stopped at the first
// zero would come back short.
const std::string kBinary("\x89PNG\0\0\x01\x02\0tail", 13);

// The asset tree, as paths under the root. A package holds it under "assets/".
const std::map<std::string, std::string>& assetTree() {
  // The name btn.png exists at three places with different contents, so the bytes read tell which
  // candidate was chosen.
  static const std::map<std::string, std::string> tree = {
      {"a.png", "root-a"},
      {"ui/btn.png", "ui-btn"},
      {"ui/hd/btn.png", "ui-hd-btn"},
      {"skin/ui/btn.png", "skin-ui-btn"},
      {"bin/game.ppk", kBinary},
      {"empty.txt", ""},
  };
  return tree;
}

void writeFile(const fs::path& path, const std::string& bytes) {
  // Parent folders are made first because an output stream creates the file but not its
  // directories.
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Writes a zip archive with the given members; a name ending in "/" is a folder entry.
void writeZip(const fs::path& path, const std::map<std::string, std::string>& members) {
  int error = 0;
  // ZIP_TRUNCATE discards the contents of an archive already at that path, so the result holds
  // only the given members.
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto& member : members) {
    if (member.first.back() == '/') {
      ASSERT_GE(zip_dir_add(archive, member.first.c_str(), 0), 0);
      continue;
    }
    // The last argument 0 means that libzip neither copies nor frees the bytes. It reads them in
    // zip_close, so the map must stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, member.second.data(), member.second.size(), 0);
    ASSERT_GE(zip_file_add(archive, member.first.c_str(), source, 0), 0);
  }
  // The archive is written to disk only here, so a failure to store a member can surface at this
  // call.
  ASSERT_EQ(zip_close(archive), 0);
}

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Collects the engine log lines while it lives.
struct LogLines {
  // Declared before the id, so the list is already constructed when the constructor registers the
  // sink that appends to it.
  std::vector<std::string> lines;
  int id;
  LogLines()
      : id(stage2d::log::addSink([this](stage2d::LogLevel, const std::string&, const std::string& text) {
          lines.push_back(text);
        })) {}
  // The sink holds a pointer to this object, so it must be removed before the list is destroyed.
  ~LogLines() { stage2d::log::removeSink(id); }
};

// Takes the malloc'd buffer of a read and gives it back as bytes. The size is
// read through a pointer, after the read has set it.
std::string adopt(unsigned char* data, const unsigned long* size) {
  // A null buffer gives "", the same as an empty file. Tests that must tell the two apart also
  // check the pointer or the size.
  std::string bytes(reinterpret_cast<char*>(data), data ? *size : 0);
  free(data);
  return bytes;
}

enum class RootKind { Folder, Package };

class FileUtilsTest : public ::testing::TestWithParam<RootKind> {
 protected:
  void SetUp() override {
    // Starts from a new instance, so no search path, cache entry or root of an earlier test is
    // left.
    SGFileUtils::destroyInstance();
    char pattern[] = "/tmp/sgfileutils-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_tmp = pattern;
    // Lies outside the assets folder, so it can be found only by its absolute path or through a
    // search path that names the folder.
    writeFile(m_tmp / "extra/only.png", "extra-only");
    std::map<std::string, std::string> members;
    for (const auto& entry : assetTree()) {
      writeFile(m_tmp / "assets" / entry.first, entry.second);
      members["assets/" + entry.first] = entry.second;
    }
    // A zip inside the assets: a real file under the folder root, and a zip nested in a zip under
    // the package root.
    members["assets/inner.zip"] = zipBytes({{"deep.txt", "deep"}});
    writeFile(m_tmp / "assets/inner.zip", members["assets/inner.zip"]);
    // An explicit folder entry, used to check that a folder in the package is not taken for an
    // empty file.
    members["assets/ui/"] = "";
    writeZip(m_tmp / "game.apk", members);
    // Keeps writes inside the temporary folder, so removing that folder in TearDown cleans up
    // everything.
    utils()->setWritablePath((m_tmp / "writable").string());
    if (GetParam() == RootKind::Folder) {
      ASSERT_TRUE(utils()->setAssetsRoot((m_tmp / "assets").string()));
    } else {
      ASSERT_TRUE(utils()->setAssetsRoot((m_tmp / "game.apk").string()));
      ASSERT_TRUE(utils()->isAssetsPackage());
    }
  }
  void TearDown() override {
    SGFileUtils::destroyInstance();
    fs::remove_all(m_tmp);
  }

  static SGFileUtils* utils() { return SGFileUtils::getInstance(); }

  // What a name under the root resolves to for this kind of root.
  std::string underRoot(const std::string& relative) const {
    // A folder root resolves to a path on disk, a package root to the member name inside the zip,
    // which is relative and starts with "assets/".
    return GetParam() == RootKind::Folder ? (m_tmp / "assets" / relative).string() : "assets/" + relative;
  }

  std::string zipBytes(const std::map<std::string, std::string>& members) {
    // The archive goes through a scratch file, which is removed once its bytes are in memory, so
    // it does not remain beside the assets.
    fs::path path = m_tmp / "scratch.zip";
    writeZip(path, members);
    std::string bytes = readAll(path);
    fs::remove(path);
    return bytes;
  }

  fs::path m_tmp;
};

// Each TEST_P of the fixture runs twice, once per kind of root, with the kind as a suffix of its
// name.
INSTANTIATE_TEST_SUITE_P(Roots, FileUtilsTest, ::testing::Values(RootKind::Folder, RootKind::Package),
                         [](const ::testing::TestParamInfo<RootKind>& info) {
                           return info.param == RootKind::Folder ? "Folder" : "Package";
                         });

TEST_P(FileUtilsTest, ResolvesBySearchPathThenResolutionOrder) {
  std::string extra = (m_tmp / "extra").string();
  struct Case {
    std::vector<std::string> searchPaths, orders;
    std::string name, expected;
    bool underRoot;
  };
  // The resolution folder goes between the directory and the file name, so "ui/btn.png" with "hd"
  // becomes "ui/hd/btn.png". With search path "skin" the plain skin/ui/btn.png wins over
  // ui/hd/btn.png, because all candidates of one search path are tried before the next path.
  const Case cases[] = {
      {{}, {}, "a.png", "a.png", true},
      {{}, {"hd"}, "ui/btn.png", "ui/hd/btn.png", true},
      {{}, {"sd", "hd/"}, "ui/btn.png", "ui/hd/btn.png", true},
      {{"skin"}, {"hd"}, "ui/btn.png", "skin/ui/btn.png", true},  // the search path outranks the order
      {{"./skin/"}, {}, "ui/btn.png", "skin/ui/btn.png", true},
      {{"skin"}, {}, "a.png", "a.png", true},                // the root comes after the given paths
      {{"", "skin"}, {}, "ui/btn.png", "ui/btn.png", true},  // ... unless it is one of them
      {{extra}, {"hd"}, "only.png", extra + "/only.png", false},
      {{}, {}, "missing.png", "missing.png", false},
      {{}, {}, "ui", "ui", false},  // a folder is not a file
      {{}, {}, "/not/there.png", "/not/there.png", false},
  };
  for (const Case& c : cases) {
    // The setters replace the whole lists, so no case inherits the paths of the one before.
    utils()->setSearchPaths(c.searchPaths);
    utils()->setSearchResolutionsOrder(c.orders);
    // A name that is not found comes back unchanged, so a caller cannot tell a miss from the path
    // alone.
    EXPECT_EQ(utils()->fullPathForFilename(c.name.c_str()), c.underRoot ? underRoot(c.expected) : c.expected)
        << c.name << " with " << c.searchPaths.size() << " search paths";
  }
  EXPECT_EQ(utils()->fullPathForFilename(""), "");
  EXPECT_EQ(utils()->fullPathForFilename(nullptr), "");
}

TEST_P(FileUtilsTest, ReadsWholeFilesInReadModesOnly) {
  for (const char* mode : {"rb", "r", static_cast<const char*>(nullptr)}) {
    // The value 99 is a marker: a read that forgot to set the size would leave it there.
    unsigned long size = 99;
    EXPECT_EQ(adopt(utils()->getFileData("bin/game.ppk", mode, &size), &size), kBinary)
        << (mode ? mode : "null");
    EXPECT_EQ(size, kBinary.size());
  }
  unsigned long size = 99;
  unsigned char* empty = utils()->getFileData("empty.txt", "rb", &size);
  // An empty file gives a buffer that is not null, with size 0. Null is kept for failure, and the
  // buffer still has to be freed.
  EXPECT_NE(empty, nullptr);
  EXPECT_EQ(size, 0u);
  free(empty);

  // What fullPathForFilename returns can be passed to a read again, both as a disk path and as a
  // member name.
  EXPECT_EQ(adopt(utils()->getFileData(underRoot("bin/game.ppk").c_str(), "rb", &size), &size), kBinary)
      << "a resolved path reads the same";
  utils()->setSearchResolutionsOrder({"hd"});
  EXPECT_EQ(utils()->getStringFromFile("ui/btn.png"), "ui-hd-btn");
  EXPECT_EQ(utils()->getStringFromFile("missing.png"), "");
}

TEST_P(FileUtilsTest, FailedReadsGiveNullAndZeroSize) {
  const char* paths[] = {"missing.png", "ui", "", "/not/there"};
  for (const char* path : paths) {
    unsigned long size = 99;
    EXPECT_EQ(utils()->getFileData(path, "rb", &size), nullptr) << path;
    EXPECT_EQ(size, 0u) << path;
  }
  unsigned long size = 99;
  EXPECT_EQ(utils()->getFileData(nullptr, "rb", &size), nullptr);
  EXPECT_EQ(utils()->getFileData(m_tmp.c_str(), "rb", &size), nullptr) << "a folder";
  // The file exists, so only the write mode can be the reason for the refusal.
  EXPECT_EQ(utils()->getFileData("a.png", "w", &size), nullptr);
  EXPECT_EQ(size, 0u);

  if (GetParam() == RootKind::Package) {
    writeFile(m_tmp / "assets/disk-only.txt", "disk");
    fs::copy_file(m_tmp / "assets/inner.zip", m_tmp / "assets/disk-only.zip");
    fs::path previous = fs::current_path();
    // From this working directory the relative path "assets/disk-only.txt" names a real file on
    // disk. A read that fell back from the package to the disk would find it and fail the check.
    fs::current_path(m_tmp);
    EXPECT_EQ(utils()->getFileData("assets/disk-only.txt", "rb", &size), nullptr)
        << "package paths stay in the package";
    EXPECT_EQ(utils()->getFileDataFromZip("assets/disk-only.zip", "deep.txt", &size), nullptr);
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    fs::current_path(previous);
  }
}

TEST_P(FileUtilsTest, ReadsZipMembers) {
  std::string apk = (m_tmp / "game.apk").string();
  struct Case {
    std::string zip, member, expected;
    bool found;
  };
  // The zip argument is resolved like an asset name or taken as an absolute path, while the member
  // must be the exact name inside that zip.
  const Case cases[] = {
      {apk, "assets/bin/game.ppk", kBinary, true},
      {"inner.zip", "deep.txt", "deep", true},  // a zip among the assets, resolved like any name
      {apk, "assets/missing", "", false},
      {apk, "assets/ui/", "", false},  // a folder entry
      {apk, "", "", false},
      {"missing.zip", "deep.txt", "", false},
      {underRoot("a.png"), "x", "", false},  // not a zip
  };
  for (const Case& c : cases) {
    unsigned long size = 99;
    unsigned char* data = utils()->getFileDataFromZip(c.zip.c_str(), c.member.c_str(), &size);
    // Checked apart from the contents, because a missing member and an empty one would both read
    // as "".
    EXPECT_EQ(data != nullptr, c.found) << c.zip << " : " << c.member;
    EXPECT_EQ(adopt(data, &size), c.expected) << c.zip << " : " << c.member;
    EXPECT_EQ(size, c.expected.size());
  }
}

TEST_P(FileUtilsTest, TellsWhichFilesExist) {
  struct Case {
    std::string path;
    bool exists;
  };
  const Case cases[] = {
      {"a.png", true},
      {"ui/hd/btn.png", true},
      {underRoot("ui/btn.png"), true},
      {(m_tmp / "extra/only.png").string(), true},
      {"only.png", false},  // the search paths are not consulted
      {"ui", false},
      {"ui/", false},
      {"missing", false},
      {m_tmp.string(), false},
      {"", false},
  };
  // With this path added, resolving "only.png" would succeed, so the false expected for it shows
  // that the existence check looks under the root only.
  utils()->addSearchPath((m_tmp / "extra").string());
  for (const Case& c : cases) EXPECT_EQ(utils()->isFileExist(c.path), c.exists) << c.path;
}

TEST_P(FileUtilsTest, ReadsSafelyFromSeveralThreads) {
  std::vector<std::thread> readers;
  // Each thread counts in its own slot, so the counters need no lock, and they are read only after
  // all threads have been joined.
  std::vector<int> wrong(4, 0);
  for (int t = 0; t < 4; ++t) {
    // The index is captured by value because the loop variable changes while the threads run.
    readers.emplace_back([t, &wrong] {
      for (int i = 0; i < 200; ++i) {
        // Alternating between two files makes the threads ask for different names at the same
        // time, so an answer mixed up between them counts as wrong.
        const char* name = i % 2 ? "bin/game.ppk" : "ui/hd/btn.png";
        std::string expected = i % 2 ? kBinary : "ui-hd-btn";
        if (SGFileUtils::getInstance()->getStringFromFile(name) != expected) ++wrong[t];
      }
    });
  }
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

// ---- behaviour that does not depend on the kind of root

class FileUtilsFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SGFileUtils::destroyInstance();
    char pattern[] = "/tmp/sgfileutils-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_tmp = pattern;
    writeFile(m_tmp / "assets/a.png", "a");
    ASSERT_TRUE(SGFileUtils::getInstance()->setAssetsRoot((m_tmp / "assets").string()));
  }
  void TearDown() override {
    SGFileUtils::destroyInstance();
    fs::remove_all(m_tmp);
  }
  fs::path m_tmp;
};

TEST_F(FileUtilsFolderTest, CachesMissesUntilPurged) {
  SGFileUtils* utils = SGFileUtils::getInstance();
  // This first lookup finds nothing and puts the miss in the cache, which is why creating the file
  // afterwards changes nothing until the purge.
  EXPECT_EQ(utils->fullPathForFilename("late.png"), "late.png");
  writeFile(m_tmp / "assets/late.png", "late");
  EXPECT_EQ(utils->fullPathForFilename("late.png"), "late.png") << "the miss is cached";
  utils->purgeCachedEntries();
  EXPECT_EQ(utils->fullPathForFilename("late.png"), (m_tmp / "assets/late.png").string());

  fs::remove(m_tmp / "assets/late.png");
  writeFile(m_tmp / "assets/sub/late.png", "late");
  utils->addSearchPath("sub");  // changing the search paths forgets the cache too
  // The cache still held the path of the deleted file. Getting the new path shows that adding a
  // search path dropped the old entry.
  EXPECT_EQ(utils->fullPathForFilename("late.png"), (m_tmp / "assets/sub/late.png").string());
}

TEST_F(FileUtilsFolderTest, KeepsSearchSettingsAsGiven) {
  SGFileUtils* utils = SGFileUtils::getInstance();
  EXPECT_TRUE(utils->getSearchPaths().empty());
  EXPECT_TRUE(utils->getSearchResolutionsOrder().empty());
  utils->setSearchPaths({"res", "/abs/"});
  utils->addSearchPath("more");
  utils->setSearchResolutionsOrder({"hd"});
  utils->addSearchResolutionsOrder("");
  // The getters return the strings exactly as given, with no slash added or removed, and without
  // listing the root that lookups also try.
  EXPECT_EQ(utils->getSearchPaths(), (std::vector<std::string>{"res", "/abs/", "more"}));
  EXPECT_EQ(utils->getSearchResolutionsOrder(), (std::vector<std::string>{"hd", ""}));
  utils->setSearchPaths({});
  EXPECT_TRUE(utils->getSearchPaths().empty());
}

TEST_F(FileUtilsFolderTest, PopupNotifyDecidesWhetherFailedReadsAreLogged) {
  SGFileUtils* utils = SGFileUtils::getInstance();
  unsigned long size = 0;
  EXPECT_TRUE(utils->isPopupNotify());
  {
    LogLines log;
    // A successful read stands in the same log scope, so the exact comparison below also shows
    // that it logs nothing.
    free(utils->getFileData("a.png", "rb", &size));
    EXPECT_EQ(utils->getFileData("missing.bin", "rb", &size), nullptr);
    EXPECT_EQ(utils->getFileDataFromZip("missing.zip", "m.txt", &size), nullptr);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Get data from file(missing.bin) failed!",
                                                   "Get data from file(m.txt) in zip(missing.zip) failed!"}));
  }
  utils->setPopupNotify(false);
  EXPECT_FALSE(utils->isPopupNotify());
  LogLines log;
  // Only the log line depends on the setting; the failed read gives null either way.
  EXPECT_EQ(utils->getFileData("missing.bin", "rb", &size), nullptr);
  EXPECT_EQ(utils->getFileDataFromZip("missing.zip", "m.txt", &size), nullptr);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(FileUtilsFolderTest, RefusedModeLeavesTheFileAlone) {
  EXPECT_EQ(SGFileUtils::getInstance()->getFileData("a.png", "wb", nullptr), nullptr);
  // Opening with "wb" would have emptied the file, so its intact contents show that the mode is
  // refused before anything is opened. The size pointer may be null.
  EXPECT_EQ(readAll(m_tmp / "assets/a.png"), "a");
}

TEST_F(FileUtilsFolderTest, RejectsUnusableAssetsRoots) {
  SGFileUtils* utils = SGFileUtils::getInstance();
  std::string root = utils->getAssetsRoot();
  LogLines log;
  EXPECT_FALSE(utils->setAssetsRoot((m_tmp / "nowhere").string()));
  EXPECT_FALSE(utils->setAssetsRoot((m_tmp / "assets/a.png").string()));  // a file, but not a zip
  EXPECT_FALSE(utils->setAssetsRoot(""));
  // One line for each of the three refusals.
  EXPECT_EQ(log.lines.size(), 3u);
  // A refused root leaves the former one in force, so assets can still be found through it.
  EXPECT_EQ(utils->getAssetsRoot(), root);
  EXPECT_FALSE(utils->isAssetsPackage());
  EXPECT_TRUE(utils->isFileExist("a.png"));
}

TEST_F(FileUtilsFolderTest, WritablePathEndsInSlashAndExists) {
  SGFileUtils* utils = SGFileUtils::getInstance();
  std::string byDefault = utils->getWritablePath();
  EXPECT_EQ(byDefault.back(), '/');
  EXPECT_TRUE(fs::is_directory(byDefault));
  utils->setWritablePath((m_tmp / "w/deeper").string());
  // The missing slash is added and both missing levels of folders are created by the call itself.
  EXPECT_EQ(utils->getWritablePath(), (m_tmp / "w/deeper/").string());
  EXPECT_TRUE(fs::is_directory(m_tmp / "w/deeper"));
  utils->setWritablePath("");
  // An empty path is the exception: it stays empty and gets no slash, since "/" would name the
  // file system's root.
  EXPECT_EQ(utils->getWritablePath(), "");
}

TEST(FileUtilsPathsTest, AbsolutePathsAndRelativeFiles) {
  SGFileUtils* utils = SGFileUtils::getInstance();
  for (const char* path : {"/", "/a/b.png"}) EXPECT_TRUE(utils->isAbsolutePath(path)) << path;
  for (const char* path : {"", "a.png", "./a.png", "assets/a.png"})
    EXPECT_FALSE(utils->isAbsolutePath(path)) << path;

  struct Case {
    const char *file, *relativeTo, *expected;
  };
  // The directory part of the second path, up to its last slash, is put before the file:
  // "ui/sheet.plist" gives "ui/". Without a slash nothing is added, and an absolute file ignores
  // the second path. None of these files has to exist.
  const Case cases[] = {
      {"b.png", "ui/sheet.plist", "ui/b.png"},
      {"b.png", "/abs/ui/", "/abs/ui/b.png"},
      {"b.png", "sheet.plist", "b.png"},
      {"/x/b.png", "ui/sheet.plist", "/x/b.png"},
      {"b.png", nullptr, "b.png"},
      {nullptr, "ui/sheet.plist", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utils->fullPathFromRelativeFile(c.file, c.relativeTo), c.expected)
        << (c.file ? c.file : "null") << " from " << (c.relativeTo ? c.relativeTo : "null");
  }
}

}  // namespace
