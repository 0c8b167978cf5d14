#!/usr/bin/env bash
# Rebuilds every file under assets/Resources/, the app icons, the contact sheet, the board
# mock-up, MANIFEST.md and assets/CREDITS.md. Installs the tools it needs first (Debian packages
# as root, the emoji set from npm into tools/assets/node_modules). The outputs are committed: the
# game and its tests need none of this.
#   tools/assets/build.sh          rebuild
#   tools/assets/build.sh --check  rebuild, then fail if any file differs from what was there before
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(librsvg2-bin python3 python3-cairo python3-numpy fonts-comfortaa fonts-dejavu-core
          vorbis-tools sox)

missing=()
for pkg in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
# node may come from another Debian-packaged source that ships its own npm
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "assets: installing ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  fi
fi

# exactly the versions in package-lock.json
[ -d node_modules/@iconify-json/fluent-emoji-flat ] || npm ci --no-audit --no-fund --loglevel=error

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

# Debian's python, where python3-cairo and python3-numpy live (not a virtualenv's or pyenv's)
/usr/bin/python3 build.py

if [ "${1:-}" = "--check" ]; then
  after=$(snapshot)
  if [ "$before" != "$after" ]; then
    echo "assets: the rebuild differs from the files that were there:" >&2
    diff <(echo "$before") <(echo "$after") >&2 || true
    exit 1
  fi
  echo "assets: rebuild is byte-for-byte identical ($(echo "$after" | wc -l) files)"
fi
