#!/usr/bin/env bash
# A fresh clone's first run: a fresh configure plus the play command's own
# build must leave every sprite and clip the content list names (the play
# command builds only the app and the server, so the app's target must bring
# the generated art and sound), and the app must start without a missing
# picture. The play command is called from another folder with a relative
# script path, as a user would.
#
#   first_run.sh SOURCE_DIR FRESH_BUILD_DIR TEST_CONTENT
set -euo pipefail
source_dir="$1"; fresh="$2"; test_content="$3"

rm -rf "$fresh"
caller="$(mktemp -d "${TMPDIR:-/tmp}/kesh-first-run-XXXXXX")"
trap 'rm -rf "$caller"' EXIT
cat >"$caller/first.txt" <<'SCRIPT'
wait-scene Login 10
wait-node */loginPage/BG/showLayout/Button_wechat 10
screenshot first.png
SCRIPT

cd "$caller"
if ! KESH_BUILD_DIR="$fresh" KESH_DATA_DIR="$caller/data" "$source_dir/scripts/play" \
      --headless --fast --script first.txt >"$caller/play.log" 2>&1; then
  cat "$caller/play.log" >&2
  echo "first_run: the play command failed" >&2
  exit 1
fi
if grep -n "not found" "$caller/play.log" >&2; then
  echo "first_run: the app misses resources after the play command's build" >&2
  exit 1
fi
[ -s "$caller/first.png" ] || { echo "first_run: the relative screenshot path did not land in the caller's folder" >&2; exit 1; }

# The content list's own checks, on the fresh tree.
KESH_BUILD_DIR="$fresh" KESH_SOURCE_DIR="$source_dir" "$test_content" --gtest_filter='AssetTree.*' --gtest_brief=1
