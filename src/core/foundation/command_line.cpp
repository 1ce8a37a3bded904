#include "foundation/command_line.h"

namespace dk {

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-C") {
      if (i + 1 >= args.size()) {
        cl.error = "-C needs a folder";
        return cl;
      }
      cl.workingDir = args[++i];
    } else if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--version") {
      cl.version = true;
    } else if (!a.empty() && a[0] == '-') {
      cl.error = "unknown option " + a;
      return cl;
    } else {
      break;
    }
  }
  cl.command.assign(args.begin() + static_cast<long>(i), args.end());
  return cl;
}

std::string UsageText() {
  return "Usage: dialkeeper [-C DIR] [COMMAND ...]\n"
         "\n"
         "With no command the Dialkeeper windows open on the data in DIR/Data\n"
         "(DIR is the current directory unless -C is given).\n"
         "\n"
         "Commands:\n"
         "  check      verify every record file, index and count; exit 0 when sound\n"
         "  export KIND FORMAT [--condensed] [--location ID] [--equipment-set ID]\n"
         "         [--band ID] [--from YYYY-MM-DD] [--to YYYY-MM-DD] [-o FILE]\n"
         "             write a Data Center listing; KIND: stations, reception-reports,\n"
         "             log-entries, locations, equipment-sets, equipment, networks,\n"
         "             radio-bands; FORMAT: text, csv, xml, sheet, adif (ADIF .adi,\n"
         "             reception-reports and log-entries only)\n"
         "  import KIND FILE [--unique] [--merge]\n"
         "             read a listing (.txt, .csv or .xml; .adi for log-entries) into\n"
         "             the data as the Import Center's Import and Done would; KIND as for\n"
         "             export, radio-bands excepted; --unique skips records whose\n"
         "             identifier is stored; --merge (stations) updates a stored\n"
         "             station of the same frequency, call sign (or name) and active\n"
         "             flag instead of adding\n"
         "  stats REPORT [--band ID] [--limit N] [-o FILE] [--png FILE [--size WxH]]\n"
         "             print a Statistics Center report: stations-by-country,\n"
         "             stations-by-location, stations-by-equipment-set, stations-by-network,\n"
         "             stations-by-first-heard, reports-by-distance, reports-by-date,\n"
         "             reports-by-hour, log-by-date, log-by-hour; --png draws its chart\n"
         "             into a PNG of 1200x800 pixels (or WxH, 200 to 8000 each) instead\n"
         "             of printing the text (-o FILE still writes the text)\n"
         "  path STATION_ID [--location ID] [--date YYYY-MM-DD] [--time HH:MM]\n"
         "             print the bearing, distance, sunrise and sunset at both ends and\n"
         "             whether each end is in day, night or grey line (UTC; the default\n"
         "             location and the current date and time unless given)\n"
         "  greyline [--location ID] [--date YYYY-MM-DD] [--time HH:MM]\n"
         "             list the active stations in grey line at that moment, nearest first\n"
         "  reindex [KIND...]\n"
         "             rebuild the indexes of the named kinds (all when none): stations,\n"
         "             reception-reports, log-entries, locations, equipment-sets, equipment,\n"
         "             networks, radio-bands\n"
         "  backup     copy the data folder into Backups/YYYY-MM-DD_HHMMSS now\n"
         "  backups    list the backups, oldest first, with their sizes and records\n"
         "  restore NAME\n"
         "             put the backup NAME back in place of the data folder, after backing\n"
         "             up the folder as it is; checks the restored folder\n"
         "\n"
         "Options:\n"
         "  -C DIR     run as if started in DIR\n"
         "  --help     show this text\n"
         "  --version  show the version caption\n";
}

}  // namespace dk
