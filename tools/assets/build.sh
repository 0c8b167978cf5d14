#!/usr/bin/env bash
# Rebuilds every file under assets/Resources/, the app icons, the contact sheet, the board
# mock-up, MANIFEST.md and assets/CREDITS.md. Installs the tools it needs first (Debian packages
# as root, the emoji set from npm into tools/assets/node_modules). The outputs are committed: the
# game and its tests need none of this.
#   tools/assets/build.sh          rebuild
#   tools/assets/build.sh --check  rebuild, then fail if any file differs from what was there before
set -euo pipefail
export PAWPATH_CALLER_DIR="${PAWPATH_CALLER_DIR:-$PWD}"
cd "$(dirname "$0")"
source ../bootstrap.sh || exit 1

pawpath_install_packages assets

# exactly the versions in package-lock.json
if [ ! -d node_modules/@iconify-json/fluent-emoji-flat ]; then
  pawpath_step "installing the emoji set (npm)" "$PAWPATH_LOGS/assets-npm.log" pawpath_no_progress \
    npm ci --no-audit --no-fund
fi

resources=../../assets/Resources
icons=../../packaging/icons
web_icons=../../web/icons
snapshot() {
  (cd "$resources" && find . -type f -print0 | sort -z | xargs -0 sha256sum) 2>/dev/null || true
  (cd "$icons" && find . -type f -print0 | sort -z | xargs -0 sha256sum) 2>/dev/null || true
  (cd "$web_icons" && find . -type f -print0 | sort -z | xargs -0 sha256sum) 2>/dev/null || true
}

before=""
if [ "${1:-}" = "--check" ]; then before=$(snapshot); fi

# build.py's "[assets] 3/12 screens" lines.
pawpath_assets_progress() {
  local line
  while IFS= read -r line; do
    [[ "$line" =~ ^\[assets\]\ ([0-9]+)/([0-9]+)\ (.*)$ ]] || continue
    echo "@ $((BASH_REMATCH[1] - 1)) ${BASH_REMATCH[2]} ${BASH_REMATCH[3]} (${BASH_REMATCH[1]} of ${BASH_REMATCH[2]})"
  done
}

# Debian's python, where python3-cairo and python3-numpy live (not a virtualenv's or pyenv's)
pawpath_step "drawing the assets" "$PAWPATH_LOGS/assets.log" pawpath_assets_progress /usr/bin/python3 build.py

if [ "${1:-}" = "--check" ]; then
  after=$(snapshot)
  if [ "$before" != "$after" ]; then
    echo "assets: the rebuild differs from the files that were there:" >&2
    diff <(echo "$before") <(echo "$after") >&2 || true
    exit 1
  fi
  pawpath_say "the rebuild is byte-for-byte identical ($(echo "$after" | wc -l) files)"
fi
