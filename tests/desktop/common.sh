# Shared by the desktop tests: a temp folder removed on exit, and tools that
# must be there.
set -euo pipefail
export LC_ALL=C.UTF-8

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# require TOOL...: skipped (77) when one is missing, a failure in CI.
require() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      [[ -n "${CI:-}" ]] && fail "$tool is not installed"
      echo "skipped: $tool is not installed (scripts/install-deps.sh test installs it)" >&2
      exit 77
    fi
  done
}

TMP=$(mktemp -d "${TMPDIR:-/tmp}/tavrin-desktop-XXXXXX")
trap 'rm -rf "$TMP"' EXIT
