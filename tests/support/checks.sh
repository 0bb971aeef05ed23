# How a test written in bash fails and what it does without a tool it needs:
# sourced by the end-to-end scenarios (e2e/lib.sh), the desktop checks and
# the set-up scripts' test.

# fail MESSAGE...: ends the test as failed, with the message on standard
# error. A test that has more to show (a screenshot, a program's standard
# error) names a function that prints it in FAIL_DETAILS.
fail() {
  echo "FAIL: $*" >&2
  if [[ -n "${FAIL_DETAILS:-}" ]]; then
    "$FAIL_DETAILS" || true
  fi
  exit 1
}

# require_tools TOOL...: each tool is installed, or the test is skipped
# (status 77); CI installs every tool through scripts/install-deps.sh, so a
# missing one there is a failure, not a reason to skip.
require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      [[ -n "${CI:-}" ]] && fail "$tool is not installed"
      echo "skipped: $tool is not installed (scripts/install-deps.sh test installs it)" >&2
      exit 77
    fi
  done
}
