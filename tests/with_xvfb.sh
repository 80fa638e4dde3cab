#!/usr/bin/env bash
# Runs a command with DISPLAY set to the test's virtual X display (or, run
# by hand, one of its own), for window tests whose system (Wine) needs a
# display to create windows.
# Usage: with_xvfb.sh COMMAND [ARGS...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
require_tools Xvfb
make_scratch_folder /tmp/dunra-xvfb.XXXX
start_xvfb 800x600x24
status=0
"$@" || status=$?
exit "$status"
