# Shared by the desktop tests: a temp folder removed on exit, and tools that
# must be there.
set -euo pipefail
export LC_ALL=C.UTF-8

source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

TMP=$(mktemp -d "${TMPDIR:-/tmp}/tavrin-desktop-XXXXXX")
trap 'rm -rf "$TMP"' EXIT
