#!/usr/bin/env bash
# The dialkeeper command line: version, usage errors, and the check command on a fresh and on a
# damaged data folder, reindex, stats, export and import, path and greyline.
set -u
exe="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0
expect() {  # expect NAME WANTED_STATUS GOT_STATUS OUTPUT PATTERN
  if [ "$2" != "$3" ] || ! grep -qF -- "$5" <<<"$4"; then
    echo "FAIL $1: status $3 (wanted $2), output:"; echo "$4"; failures=$((failures + 1))
  else
    echo "ok   $1"; passes=$((passes + 1))
  fi
}

out=$("$exe" --version 2>&1); expect version 0 $? "$out" "Dialkeeper v1.00 Beta 7 (2022-04-10)"
out=$("$exe" --help 2>&1); expect help 0 $? "$out" "check"
out=$("$exe" -C "$work/missing" check 2>&1); expect missing-folder 2 $? "$out" "does not exist"
out=$("$exe" -C "$work" frobnicate 2>&1); expect unknown-command 2 $? "$out" "unknown command frobnicate"
out=$("$exe" -C "$work" check extra 2>&1); expect check-arguments 2 $? "$out" "check takes no arguments"
out=$("$exe" -C "$work" check 2>&1); expect check-fresh 0 $? "$out" "Stations: 0 records, 0 slots used, highest identifier 0"
[ -f "$work/Data/Stations.DB" ] && [ -f "$work/Debug.log" ] || { echo "FAIL no data written"; failures=$((failures + 1)); }
# A record file cut short of its header's slots is a problem the check names.
printf '\x04''1.00\0\0\0\0\0\0\x01\0\x01\0\x01\0' > "$work/Data/Networks.DB"
out=$("$exe" -C "$work" check 2>&1); expect check-damaged 1 $? "$out" "problem: Networks.DB"

# reindex brings back an index file that was deleted.
rm -f "$work/Data/Networks.DB" "$work/Data/lIdxN.idx"
out=$("$exe" -C "$work" reindex locations 2>&1); expect reindex 0 $? "$out" "locations: 0 records indexed"
[ -f "$work/Data/lIdxN.idx" ] || { echo "FAIL reindex wrote no lIdxN.idx"; failures=$((failures + 1)); }
out=$("$exe" -C "$work" reindex planets 2>&1); expect reindex-unknown 2 $? "$out" "unknown kind planets"
grep -qF "Usage: dialkeeper" <<<"$out" || { echo "FAIL reindex-unknown without usage"; failures=$((failures + 1)); }

out=$("$exe" -C "$work" stats log-by-hour 2>&1); expect stats-empty 1 $? "$out" "no log entries to report on"
out=$("$exe" -C "$work" stats sunspots 2>&1); expect stats-unknown 2 $? "$out" "sunspots"

out=$("$exe" -C "$work" export networks text 2>&1); expect export-empty 1 $? "$out" "Nothing was returned from the search."
out=$("$exe" -C "$work" export planets text 2>&1); expect export-unknown 2 $? "$out" "planets"

# ADIF: another logger's log entry comes back out as ADIF; other kinds are refused.
mkdir -p "$work/adif"
printf 'From another logger\r\n<eoh>\r\n<call:4>W1AW <freq:5>7.047 <qso_date:8>20240305 <time_on:4>2130 <mode:2>CW <eor>\r\n' > "$work/adif/in.adi"
out=$("$exe" -C "$work/adif" import log-entries in.adi 2>&1); expect import-adif 0 $? "$out" "1 unknown field ignored (MODE)"
out=$("$exe" -C "$work/adif" export log-entries adif -o out.adi 2>&1); expect export-adif 0 $? "$out" "out.adi"
grep -qF '<CALL:4>W1AW <FREQ:5>7.047 <BAND:3>40m <QSO_DATE:8>20240305 <TIME_ON:4>2130 ' "$work/adif/out.adi" || { echo "FAIL export-adif wrote no W1AW record"; failures=$((failures + 1)); }
out=$("$exe" -C "$work/adif" export stations adif 2>&1); expect export-adif-kind 2 $? "$out" "reception reports and log entries only"

# import: a networks listing written by hand in the XML layout the Data Center writes, then
# exported and imported into a second folder.
mkdir -p "$work/second"
printf '<networks>\r\n  <network>\r\n    <netId>7</netId>\r\n    <name>Radio Net</name>\r\n    <abbreviation>RN</abbreviation>\r\n  </network>\r\n</networks>\r\n' > "$work/AB-Networks.xml"
out=$("$exe" -C "$work" import networks AB-Networks.xml --unique 2>&1); expect import 0 $? "$out" "Imported 1 record into networks"
out=$("$exe" -C "$work" export networks csv -o nets.csv 2>&1); expect import-export 0 $? "$out" "nets.csv"
out=$("$exe" -C "$work/second" import networks "$work/nets.csv" --unique 2>&1); expect import-again 0 $? "$out" "Staged 1 record"
out=$("$exe" -C "$work/second" export networks csv -o nets.csv 2>&1); expect import-export-again 0 $? "$out" "nets.csv"
cmp -s "$work/nets.csv" "$work/second/nets.csv" || { echo "FAIL the imported networks export differently"; failures=$((failures + 1)); }
printf '4q,Bad,BD\r\n' > "$work/bad.csv"
out=$("$exe" -C "$work" import networks bad.csv 2>&1); expect import-bad 1 $? "$out" "bad.csv:1:"
out=$("$exe" -C "$work" import radio-bands bad.csv 2>&1); expect import-usage 2 $? "$out" "unknown import kind radio-bands"
# A listing cut off inside its last line, and one cut between records, import nothing; an
# endless device is refused before it is read.
head -c -3 "$work/nets.csv" > "$work/cut.csv"
out=$("$exe" -C "$work/second" import networks "$work/cut.csv" 2>&1); expect import-cut-line 1 $? "$out" "the file is cut off"
printf '<networks>\r\n  <network>\r\n    <netId>8</netId>\r\n  </network>\r\n' > "$work/cut.xml"
out=$("$exe" -C "$work/second" import networks "$work/cut.xml" 2>&1); expect import-cut-xml 1 $? "$out" "the file ends before </networks>"
ln -s /dev/zero "$work/zero.xml"
out=$("$exe" -C "$work/second" import networks "$work/zero.xml" 2>&1); expect import-device 1 $? "$out" "not a regular file"
out=$("$exe" -C "$work/second" export networks csv -o nets-after.csv 2>&1); expect import-cut-nothing 0 $? "$out" "nets-after.csv"
cmp -s "$work/nets.csv" "$work/second/nets-after.csv" || { echo "FAIL a refused import changed the networks"; failures=$((failures + 1)); }

# path and greyline: unknown identifiers are bad usage, a folder without a default location fails.
out=$("$exe" -C "$work/second" path 1 2>&1); expect path-unknown 2 $? "$out" "no station has the identifier 1"
out=$("$exe" -C "$work/second" greyline 2>&1); expect greyline-no-location 1 $? "$out" "no default location is set"

# Record texts are Latin-1 in the data folder; commands print them in the terminal's encoding.
mkdir -p "$work/accents"
printf 'locId,name,latitude,longitude\r\n1,Home,43.65,-79.38\r\n' > "$work/accents/locations.csv"
printf 'stationId,active,frequency,frequencyType,callSign,city,latitude,longitude\r\n1,Yes,690,kHz,CKGM,Montr\xc3\xa9al,45.5,-73.6\r\n' > "$work/accents/stations.csv"
out=$("$exe" -C "$work/accents" import locations locations.csv 2>&1); expect accents-location 0 $? "$out" "Imported 1 record"
out=$("$exe" -C "$work/accents" import stations stations.csv 2>&1); expect accents-station 0 $? "$out" "Imported 1 record"
LC_ALL= LC_CTYPE= LANG=C.UTF-8 "$exe" -C "$work/accents" path 1 --location 1 --date 2026-12-15 --time 04:00 > "$work/accents/utf8.txt" 2>&1
expect path-utf8 0 $? "$(cat "$work/accents/utf8.txt")" "Montréal"
iconv -f UTF-8 -t UTF-8 "$work/accents/utf8.txt" > /dev/null 2>&1 || { echo "FAIL path-utf8 printed bytes that are not UTF-8"; failures=$((failures + 1)); }
LC_ALL=C "$exe" -C "$work/accents" path 1 --location 1 --date 2026-12-15 --time 04:00 > "$work/accents/latin1.txt" 2>&1
expect path-latin1 0 $? "$(iconv -f LATIN1 -t UTF-8 "$work/accents/latin1.txt")" "Montréal"

# backups: the imports above backed the folder up before their Done; backup makes one now, and
# restore puts one back after saving the folder as it is, but not while another program holds it.
out=$("$exe" -C "$work/second" backup 2>&1); expect backup 0 $? "$out" "was backed up to"
out=$("$exe" -C "$work/second" backups 2>&1); expect backups 0 $? "$out" "1 network"
first=$(ls "$work/second/Backups" | tail -1)
cp "$work/second/Data/Networks.DB" "$work/networks-before.DB"
out=$("$exe" -C "$work/second" import networks "$work/AB-Networks.xml" 2>&1); expect backup-import 0 $? "$out" "Imported 1 record"
out=$("$exe" -C "$work/second" restore 2099-01-01_000000 2>&1); expect restore-unknown 2 $? "$out" "There is no backup 2099-01-01_000000"
# The running program holds the data folder itself: no file removed from it lets a second one in.
out=$(flock "$work/second/Data" sh -c 'rm -f "$1/Data/dialkeeper.lock"; "$2" -C "$1" restore "$3"' _ "$work/second" "$exe" "$first" 2>&1); expect restore-held 1 $? "$out" "Another Dialkeeper"
out=$("$exe" -C "$work/second" restore "$first" 2>&1); expect restore 0 $? "$out" "Restored the backup $first"
cmp -s "$work/networks-before.DB" "$work/second/Data/Networks.DB" || { echo "FAIL restore did not bring the networks back"; failures=$((failures + 1)); }

# stats --png: a chart drawn without a display, its size read from the PNG header; errors keep
# their statuses and name the file.
mkdir -p "$work/charts"
printf 'logId,dateTime,freq,freqType,callSign,city,observations,locId,location,equipSetId,equipSet,flag,posted\r\n1,2024-03-01@05:30,1010,2,"WINS","","",0,"",0,"","",No\r\n2,2024-03-02@23:10,610,2,"CKYE","","",0,"",0,"","",No\r\n' > "$work/charts/log.csv"
out=$("$exe" -C "$work/charts" import log-entries log.csv 2>&1); expect stats-png-log 0 $? "$out" "Imported 2 records"
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$exe" -C "$work/charts" stats log-by-hour --png hours.png 2>&1); expect stats-png 0 $? "$out" ""
[ "$(png_size "$work/charts/hours.png")" = "1200x800" ] || { echo "FAIL stats --png wrote $(png_size "$work/charts/hours.png"), not 1200x800"; failures=$((failures + 1)); }
# The reception reports' hour chart, from a station and its reports written as sheets by hand.
printf 'stationId,active,frequency,frequencyType,callSign\r\n1,Yes,1010,kHz,WINS\r\n' > "$work/charts/stations.csv"
printf 'receptionId,stationId,station,date\r\n1,1,0000000001010000-WINS,2024-03-01 05:30\r\n2,1,0000000001010000-WINS,2024-03-02 23:10\r\n' > "$work/charts/reports.csv"
out=$("$exe" -C "$work/charts" import stations stations.csv 2>&1); expect stats-png-stations 0 $? "$out" "Imported 1 record"
out=$("$exe" -C "$work/charts" import reception-reports reports.csv 2>&1); expect stats-png-reports 0 $? "$out" "Imported 2 records"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$exe" -C "$work/charts" stats reports-by-hour --png report-hours.png 2>&1); expect stats-png-reports-by-hour 0 $? "$out" ""
[ "$(png_size "$work/charts/report-hours.png")" = "1200x800" ] || { echo "FAIL stats reports-by-hour --png wrote $(png_size "$work/charts/report-hours.png"), not 1200x800"; failures=$((failures + 1)); }
out=$("$exe" -C "$work/charts" stats log-by-date --png dates.png --size 640x480 2>&1); expect stats-png-size 0 $? "$out" ""
[ "$(png_size "$work/charts/dates.png")" = "640x480" ] || { echo "FAIL stats --size wrote $(png_size "$work/charts/dates.png"), not 640x480"; failures=$((failures + 1)); }
out=$("$exe" -C "$work/charts" stats log-by-hour --png "$work/charts/none/h.png" 2>&1); expect stats-png-unwritable 1 $? "$out" "$work/charts/none/h.png"
out=$("$exe" -C "$work/charts" stats log-by-hour --png h.png --size 10x10 2>&1); expect stats-png-bad-size 2 $? "$out" "--size takes WIDTHxHEIGHT"
out=$("$exe" -C "$work/charts" stats sunspots --png h.png 2>&1); expect stats-png-unknown 2 $? "$out" "unknown report sunspots"
[ ! -e "$work/charts/h.png" ] || { echo "FAIL a refused stats --png wrote a file"; failures=$((failures + 1)); }

# -o and --png never replace a live store, however spelt, nor write into a FIFO: bad usage, and
# the store is as it was.
cp "$work/charts/Data/NewLogEntry.DB" "$work/charts/log-before.DB"
mkfifo "$work/charts/pipe"
out=$("$exe" -C "$work/charts" stats log-by-hour -o Data/NewLogEntry.DB 2>&1); expect stats-o-store 2 $? "$out" "inside the data folder"
out=$("$exe" -C "$work/charts" stats log-by-hour --png ./Data/../Data/NewLogEntry.DB 2>&1); expect stats-png-store 2 $? "$out" "inside the data folder"
out=$("$exe" -C "$work/charts" export log-entries text -o "$work/charts/Data/NewLogEntry.DB" 2>&1); expect export-o-store 2 $? "$out" "inside the data folder"
out=$("$exe" -C "$work/charts" export log-entries text -o pipe 2>&1); expect export-o-fifo 2 $? "$out" "pipe is a FIFO, not a regular file"
out=$("$exe" -C "$work/charts" stats log-by-hour -o /dev/null 2>&1); expect stats-o-device 2 $? "$out" "/dev/null is a device"
cmp -s "$work/charts/log-before.DB" "$work/charts/Data/NewLogEntry.DB" || { echo "FAIL a refused -o changed NewLogEntry.DB"; failures=$((failures + 1)); }
# A FIFO named Debug.log is told and not waited on; the command still does its work.
rm -f "$work/charts/Debug.log" && mkfifo "$work/charts/Debug.log"
out=$("$exe" -C "$work/charts" check 2>&1); expect fifo-debug-log 0 $? "$out" "Debug.log is not a regular file; the activity log is off for this run."

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
