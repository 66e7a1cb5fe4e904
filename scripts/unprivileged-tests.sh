#!/usr/bin/env bash
# The tests about files and folders a user cannot read skip themselves when
# run as root (root reads everything). Run as root, this script runs them
# again as the unprivileged user "nobody" and fails if they skip there too.
# Usage: scripts/unprivileged-tests.sh BUILD_DIR
set -euo pipefail
build="${1:?usage: $0 BUILD_DIR}"
tests=(
  "vx_search_tests:FolderWalk.MissingAndUnreadableFolders"
  "vx_replays_tests:ReplayDispatcherTest.UnreadableFileSaysSo"
)
if [ "$(id -u)" -ne 0 ]; then
  echo "unprivileged-tests: not root: the normal test run covers these"
  exit 0
fi
if ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then
  echo "unprivileged-tests: setpriv or the user nobody is missing" >&2
  exit 1
fi
group="$(id -gn nobody)"
sandbox="$(mktemp -d)"
trap 'rm -rf "$sandbox"' EXIT
chmod 755 "$sandbox"
status=0
for entry in "${tests[@]}"; do
  program="${entry%%:*}"
  filter="${entry#*:}"
  # A copy the user can run, in a folder it owns.
  cp "$build/tests/$program" "$sandbox/$program"
  chmod 755 "$sandbox/$program"
  home="$sandbox/home-$program"
  mkdir -p "$home"
  chown -R nobody:"$group" "$home"
  out="$(cd "$sandbox" && setpriv --reuid=nobody --regid="$group" --clear-groups \
    env VX_TEST_SANDBOX="$home" "./$program" --gtest_filter="$filter" 2>&1)" || status=1
  if grep -q "\[  SKIPPED \]" <<<"$out" || ! grep -q "\[  PASSED  \] 1 test" <<<"$out"; then
    echo "$out"
    echo "unprivileged-tests: $filter did not pass as nobody" >&2
    status=1
  else
    echo "unprivileged-tests: $filter passed as nobody"
  fi
done
exit $status
