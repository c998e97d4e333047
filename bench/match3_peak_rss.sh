#!/usr/bin/env bash
# Peak memory (maximum resident set) of the app run headless from the hall
# through one match-3 level: the first login, then the hall, level 1 started,
# played to a win by the script bot, the end menu and the reward popup, and
# the hall again (the level_start script), against a local game server.
# Goal: at most 60 MB for the level's run. Run from anywhere:
#
#   bench/match3_peak_rss.sh [BUILD_DIR]     (default: build beside this folder)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
kesh="$build/bin/kesh"
work="$(mktemp -d "${TMPDIR:-/tmp}/kesh-rss-XXXXXX")"
trap 'rm -rf "$work"' EXIT
# The runner starts the app once per script; this stand-in records each run's peak in KB.
cat >"$work/kesh" <<WRAP
#!/usr/bin/env bash
exec /usr/bin/time -f "%M" -a -o "$work/peaks" "$kesh" "\$@"
WRAP
chmod +x "$work/kesh"
"$here/tests/e2e/run_e2e.sh" "$work/kesh" "$build/bin/kesh-server" "$here" \
  "$here/tests/e2e/login/first_wechat_login.txt" "$here/tests/e2e/hall/level_start.txt" >"$work/run.log" 2>&1 ||
  { cat "$work/run.log" >&2; exit 1; }
login_kb="$(sed -n 1p "$work/peaks")"
level_kb="$(sed -n 2p "$work/peaks")"
echo "login run:                peak RSS $((login_kb / 1024)) MB ($login_kb KB)"
echo "hall through one level:   peak RSS $((level_kb / 1024)) MB ($level_kb KB)  (goal: at most 60 MB)"
