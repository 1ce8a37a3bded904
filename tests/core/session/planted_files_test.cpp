// Links and FIFOs planted where the program writes its files: a link at any temporary name makes
// that write fail with a message and is never followed, start-up removes such leftovers, and a
// FIFO named Debug.log neither hangs the program nor stops it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "exchange/export_command.h"
#include "session/lifecycle.h"
#include "temp_dir.h"

namespace dk {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class PlantedFilesTest : public ::testing::Test {
 protected:
  void Start() {
    ctx = std::make_unique<Context>(
        dir.Path(), std::make_unique<FixedClock>(LocalDateTime{2026, 12, 15, 10, 0, 0, 0}));
    report = Startup(*ctx);
    ASSERT_TRUE(report.ok);
  }
  void TearDown() override {
    if (ctx) ShutDown(*ctx);
  }
  int32_t AddLocation(const std::string& name) {
    LocationRec r;
    r.name = name;
    return ctx->Stores().Save(Instance::kMain, r) > 0 ? r.locId : 0;
  }
  // Everything the log has said so far, in its file or still pending.
  std::string LogText() { return test::ReadBytes(dir / "Debug.log") + ctx->Log().PendingText(1); }

  test::TempDir dir;
  const fs::path outside = dir / "outside";
  std::unique_ptr<Context> ctx;
  StartupReport report;
};

// A dangling link at each temporary name the program writes through: the write fails, says which
// file, and nothing appears where the link points.
TEST_F(PlantedFilesTest, ADanglingLinkAtAnyTemporaryNameFailsTheWriteWithoutFollowingIt) {
  fs::create_directories(outside);
  Start();
  const struct {
    const char* link;  // in the working folder
    std::function<std::string()> write;  // what was said when it failed; empty on success
  } cases[] = {
      {"Data/Operator.txt.tmp",
       [&] {
         ctx->Operator().firstName = "Ann";
         std::string error;
         return ctx->Stores().Flush(&error) ? std::string() : error + LogText();
       }},
      {"Data/dialkeeper.dirty.tmp",
       [&] {
         return AddLocation("Cabin") ? std::string() : ctx->Stores().LastFailure() + LogText();
       }},
      {"Data/lIdxN.idx.tmp",
       [&] {
         EXPECT_NE(AddLocation("Home"), 0);
         std::string error;
         return ctx->Stores().Flush(&error) ? std::string() : error;
       }},
      {"listing.txt.tmp",
       [&] {
         std::ostringstream out, err;
         return RunExportCommand(*ctx, {"locations", "text", "-o", "listing.txt"}, out, err) == 0
                    ? std::string()
                    : err.str();
       }},
  };
  for (const auto& c : cases) {
    const fs::path link = dir / c.link;
    const fs::path target = outside / link.filename();
    fs::create_symlink(target, link);
    const std::string said = c.write();
    EXPECT_THAT(said, HasSubstr(link.filename().string())) << c.link;
    EXPECT_FALSE(fs::exists(fs::symlink_status(target))) << c.link;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link))) << c.link;
    fs::remove(link);
  }
  EXPECT_TRUE(fs::is_empty(outside));
}

// Start-up removes leftover temporary names in the data folder whether they are files or links,
// and removes a link itself without touching what it points to.
TEST_F(PlantedFilesTest, StartUpRemovesLeftoverTemporaryLinksAndFiles) {
  fs::create_directories(outside);
  fs::create_directories(dir / "Data");
  test::WriteBytes(outside / "victim", "kept");
  const struct {
    const char* name;
    fs::path target;  // empty: a leftover regular file
  } cases[] = {
      {"Operator.txt.tmp", outside / "Operator.txt"},
      {"dialkeeper.dirty.tmp", outside / "dialkeeper.dirty"},
      {"sIdxC.idx.tmp", outside / "victim"},
      {"lIdxN.idx.tmp", {}},
  };
  for (const auto& c : cases) {
    if (c.target.empty())
      test::WriteBytes(dir / "Data" / c.name, "half");
    else
      fs::create_symlink(c.target, dir / "Data" / c.name);
  }
  Start();
  std::string repairs;
  for (const auto& line : report.repairs) repairs += line + "\n";
  for (const auto& c : cases) {
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "Data" / c.name))) << c.name;
    EXPECT_THAT(repairs, HasSubstr(c.name));
  }
  EXPECT_EQ(test::ReadBytes(outside / "victim"), "kept");
  EXPECT_FALSE(fs::exists(outside / "Operator.txt"));
  EXPECT_FALSE(fs::exists(outside / "dialkeeper.dirty"));
}

// Debug.log as a FIFO: the open does not wait for a reader (a hang would show as the test's
// timeout), the operator is told once, and the program runs on without its log file.
TEST_F(PlantedFilesTest, AFifoNamedDebugLogIsToldAndTheProgramRunsOn) {
  ASSERT_EQ(::mkfifo((dir / "Debug.log").c_str(), 0644), 0);
  testing::internal::CaptureStderr();
  Start();
  const int32_t home = AddLocation("Home");
  std::string error;
  const bool shutDown = ShutDown(*ctx, &error);
  ctx.reset();
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(home, 0);
  EXPECT_TRUE(shutDown) << error;
  EXPECT_THAT(told, HasSubstr((dir / "Debug.log").string() + " is not a regular file"));
  EXPECT_EQ(fs::status(dir / "Debug.log").type(), fs::file_type::fifo);

  Start();
  EXPECT_NE(FindInUse(ctx->Stores().Locations(), home), nullptr);
}

}  // namespace
}  // namespace dk
