#!/usr/bin/env bash
# Installs what is missing, builds, and starts Dialkeeper on the data in $DIALKEEPER_HOME
# (default ~/Dialkeeper), a folder outside the source tree so that rebuilding never touches it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
home="${DIALKEEPER_HOME:-$HOME/Dialkeeper}"
mkdir -p "$home"
exec build/dialkeeper -C "$home" "$@"
