// Whole-file writes through a temporary name, and the files an operator may name as an output.

#include "foundation/text_file.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "temp_dir.h"

namespace dk {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class TextFileTest : public ::testing::Test {
 protected:
  TextFileTest() {
    fs::create_directories(outside);
    test::WriteBytes(outside / "victim", "kept");
    test::WriteBytes(file, "old");
  }
  test::TempDir dir;
  const fs::path outside = dir / "outside";
  const fs::path file = dir / "Operator.txt";
  const fs::path temp = dir / "Operator.txt.tmp";
};

// Whatever stands at the temporary name other than a leftover regular file is never followed
// nor written into: the write fails naming the temporary file, and the old file stays.
TEST_F(TextFileTest, AnythingButALeftoverFileAtTheTemporaryNameRefusesTheWrite) {
  const struct {
    const char* what;
    std::function<void()> plant;
  } cases[] = {
      {"dangling link", [&] { fs::create_symlink(outside / "target", temp); }},
      {"link to a file", [&] { fs::create_symlink(outside / "victim", temp); }},
      {"link to a folder", [&] { fs::create_symlink(outside, temp); }},
      {"FIFO", [&] { ASSERT_EQ(::mkfifo(temp.c_str(), 0644), 0); }},
      {"folder", [&] { fs::create_directory(temp); }},
  };
  for (const auto& c : cases) {
    c.plant();
    const fs::file_type planted = fs::symlink_status(temp).type();
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(file, "new", &error)) << c.what;
    EXPECT_THAT(error, HasSubstr(temp.string())) << c.what;
    EXPECT_EQ(test::ReadBytes(file), "old") << c.what;
    EXPECT_EQ(fs::symlink_status(temp).type(), planted) << c.what;
    fs::remove(temp);
  }
  EXPECT_FALSE(fs::exists(fs::symlink_status(outside / "target")));
  EXPECT_FALSE(fs::exists(outside / "Operator.txt.tmp"));
  EXPECT_EQ(test::ReadBytes(outside / "victim"), "kept");
}

TEST_F(TextFileTest, ALeftoverTemporaryFileFromAnEarlierStopIsReplaced) {
  test::WriteBytes(temp, "half a file");
  std::string error;
  EXPECT_TRUE(WriteFileAtomically(file, {"new", " content"}, &error)) << error;
  EXPECT_EQ(test::ReadBytes(file), "new content");
  EXPECT_FALSE(fs::exists(temp));
}

// rename acts on the name: a link standing where the file goes is replaced, its target untouched.
TEST_F(TextFileTest, ALinkAtTheFileItselfIsReplacedNotFollowed) {
  fs::remove(file);
  fs::create_symlink(outside / "victim", file);
  EXPECT_TRUE(WriteFileAtomically(file, "new"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
  EXPECT_EQ(test::ReadBytes(file), "new");
  EXPECT_EQ(test::ReadBytes(outside / "victim"), "kept");
}

// An output the operator names must not be a file of the data folder or the backups, however the
// path is spelt, nor anything but a regular file; a path that does not exist yet is fine.
TEST_F(TextFileTest, OutputFilesInsideGuardedFoldersOrNotRegularAreRefused) {
  const fs::path data = dir / "Data", backups = dir / "Backups";
  test::WriteBytes(data / "Stations.DB", "records");
  test::WriteBytes(backups / "2026-12-15_100000" / "Stations.DB", "records");
  fs::create_directory_symlink(data, dir / "linked");
  fs::create_symlink(data / "Stations.DB", dir / "store-link");
  fs::create_symlink(dir / "nowhere", dir / "dangling");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  const struct {
    fs::path file;
    const char* why;  // empty: may be written
  } cases[] = {
      {data / "Stations.DB", "inside the data folder"},
      {dir / "Data" / ".." / "Data" / "Stations.DB", "inside the data folder"},
      {dir / "." / "Data" / "new.txt", "inside the data folder"},
      {data, "inside the data folder"},
      {dir / "linked" / "Stations.DB", "inside the data folder"},
      {dir / "store-link", "inside the data folder"},
      {backups / "2026-12-15_100000" / "Stations.DB", "inside the backups"},
      {backups / "listing.txt", "inside the backups"},
      {dir / "pipe", "is a FIFO, not a regular file"},
      {"/dev/null", "is a device, not a regular file"},
      {outside, "is a folder, not a regular file"},
      {dir / "listing.txt", ""},
      {outside / "victim", ""},
      {dir / "DataSheets" / "listing.txt", ""},
      {dir / "dangling", ""},  // the link is replaced by the file, its target never made
  };
  for (const auto& c : cases) {
    const std::string why =
        OutputFileRefusal(c.file, {{data, "the data folder"}, {backups, "the backups"}});
    if (*c.why == '\0') {
      EXPECT_THAT(why, IsEmpty()) << c.file;
    } else {
      EXPECT_THAT(why, HasSubstr(c.file.string())) << c.file;
      EXPECT_THAT(why, HasSubstr(c.why)) << c.file;
    }
  }
}

}  // namespace
}  // namespace dk
