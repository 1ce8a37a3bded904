/*
 * Brings the program's shared context up and down. Startup opens the logs first, because the later
 * steps report into them, then makes sure of the data folder, which the operator settings, quotas
 * and colours are read from. ShutDown writes its last entries and then closes the logs in the
 * reverse of their opening order.
 */
#include "foundation/lifecycle.h"

#include "foundation/text_file.h"

namespace dk {

namespace {

constexpr uint64_t kStartupArchiveThreshold = 1000000;

void OpenLogs(Context& ctx) {
  ActivityLog& log = ctx.Log();
  log.Open(1, "Debug.log", false);
  log.SetArchiveThreshold(kStartupArchiveThreshold);
  log.Open(2, "special.log", false);
  log.Open(3, "IO.log", false);
}

// The data folder is made when missing so that a first start on an empty folder just works.
bool EnsureDataFolder(Context& ctx, StartupReport& report) {
  std::error_code ec;
  if (std::filesystem::is_directory(ctx.DataDir(), ec)) return true;
  if (std::filesystem::create_directories(ctx.DataDir(), ec) && !ec) {
    ctx.Log().Info("Created the data folder " + ctx.DataDir().string());
    return true;
  }
  report.ok = false;
  report.problems.push_back("Cannot create the data folder " + ctx.DataDir().string() + ": " +
                            ec.message());
  ctx.Log().Warning(report.problems.back());
  return false;
}

void LoadOperator(Context& ctx) {
  OperatorRec& rec = ctx.Operator();
  const int result = LoadOperatorSettings(ctx.DataDir(), rec, ctx.Log());
  if (result == 255) {
    // Any other result keeps the record as the load left it. Here the record is reset before
    // saving, so that defaults are written and not what the failed load left behind.
    rec = OperatorRec{};
    SaveOperatorSettings(ctx.DataDir(), rec, ctx.Log());
  }
}

void LoadQuotas(Context& ctx) {
  const auto file = ctx.DataFile(kSystemPropertiesFile);
  if (!ctx.Properties().ReadFile(file, ctx.Log()))
    ctx.Log().Info("System Properties: " + file.string() +
                   " is missing or unreadable; the default quotas hold.");
  ctx.Quotas() = DeriveQuotas(ctx.Properties());
}

}  // namespace

StartupReport Startup(Context& ctx) {
  StartupReport report;
  OpenLogs(ctx);
  // Without a data folder nothing is loaded: the caller gets ok false and the reason, while the
  // logs stay open.
  if (!EnsureDataFolder(ctx, report)) return report;
  LoadOperator(ctx);
  LoadQuotas(ctx);
  ctx.Colours().Clear();
  ctx.Colours().Load(ctx.DataDir(), ctx.Log());
  return report;
}

void ShutDown(Context& ctx) {
  ActivityLog& log = ctx.Log();
  log.Enter("ShutDown()");
  log.Debug("Done.");
  log.Exit();
  log.Close(3);
  log.Close(2);
  log.Close(1);
}

}  // namespace dk
