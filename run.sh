#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tavik with a data folder seeded from the installed data.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh
exec build/bin/Tavik "$@"
