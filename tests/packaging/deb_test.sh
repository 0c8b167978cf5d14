#!/usr/bin/env bash
# deb_test.sh BUILD_DIR SCRATCH: makes the .deb, unpacks it into SCRATCH/root with dpkg -x, and
# runs the installed binary headless to the title and through one autoplayed level, with no
# variable pointing it at its data: it must find share/pawpath beside its bin/ folder.
set -eu
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/out" "$scratch/root" "$scratch/data" "$scratch/home"
unset PAWPATH_ASSETS XDG_DATA_HOME

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; echo "FAIL: cpack could not make the package"; exit 1; }
deb=$(ls "$scratch"/out/pawpath_*.deb)
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KB"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsqlite3-0 libdeflate0 libcurl4; do
  case "$depends" in *"$lib"*) ;; *) echo "FAIL: the package does not declare $lib"; exit 1 ;; esac
done
case "$(dpkg-deb -f "$deb" Recommends)" in
  *fonts-dejavu-core*) ;;
  *) echo "FAIL: the package does not recommend fonts-dejavu-core, the stand-in font"; exit 1 ;;
esac
# The package holds the game, not the test and benchmark programs.
if dpkg-deb -c "$deb" | grep -E '/(tests|bench)/|bench_|Test$' >/dev/null; then
  echo "FAIL: the package holds test or benchmark files:"; dpkg-deb -c "$deb" | grep -E '/(tests|bench)/|bench_|Test$'; exit 1
fi

# What a Debian maintainer's first check says: no error and no warning (informational notes may
# stay). Only where lintian is installed; ./test's bootstrap installs it.
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1 ||
    { cat "$scratch/lintian.log"; echo "FAIL: lintian finds errors or warnings in the package"; exit 1; }
  echo "lintian: no error, no warning"
fi

dpkg -x "$deb" "$scratch/root"
game="$scratch/root/usr/games/pawpath"
for f in usr/share/doc/pawpath/copyright usr/share/doc/pawpath/changelog.gz usr/share/man/man6/pawpath.6.gz \
         usr/games/pawpath-board usr/games/pawpath-progress usr/games/pawpath-events usr/games/pawpath-relay \
         usr/share/pawpath/levels.json "usr/share/pawpath/Resources/Fonts/Casual Softcore.ttf" \
         "usr/share/pawpath/Resources/Fonts/Casual Softcore.OFL.txt" usr/share/pawpath/CREDITS.md \
         usr/share/applications/pawpath.desktop usr/share/icons/hicolor/256x256/apps/pawpath.png; do
  [ -e "$scratch/root/$f" ] || { echo "FAIL: the package does not install $f"; exit 1; }
done
ls "$scratch"/root/usr/share/metainfo/*.metainfo.xml >/dev/null

# It reads the installed copy, not the source tree it was built from: a damaged installed level
# table is named in the error.
installed_levels="$scratch/root/usr/share/pawpath/levels.json"
cp "$installed_levels" "$scratch/levels.json.good"
echo '{' >"$installed_levels"
set +e
HOME="$scratch/home" "$game" --headless --frames 1 --data-dir "$scratch/data" >"$scratch/damaged.log" 2>&1
code=$?
set -e
cp "$scratch/levels.json.good" "$installed_levels"
[ "$code" -eq 2 ] && grep -qF "$installed_levels" "$scratch/damaged.log" ||
  { cat "$scratch/damaged.log"; echo "FAIL: the installed game did not read its installed level table (exit $code)"; exit 1; }

# The title, then one level played by the bot, from the installed copy alone.
HOME="$scratch/home" "$game" --headless --frames 120 --fixed-dt 0.0166667 --data-dir "$scratch/data" \
  --screenshot "$scratch/title.png" >"$scratch/title.log" 2>&1 ||
  { cat "$scratch/title.log"; echo "FAIL: the installed game did not run to the title"; exit 1; }
[ -s "$scratch/title.png" ] || { echo "FAIL: no screenshot of the title"; exit 1; }
HOME="$scratch/home" "$game" --headless --autoplay --levels 1 --fixed-dt 0.0166667 --seed 1 \
  --data-dir "$scratch/data" >"$scratch/play.log" 2>&1 ||
  { cat "$scratch/play.log"; echo "FAIL: the installed game did not play a level"; exit 1; }
grep -q '^level 1 cleared in' "$scratch/play.log" ||
  { cat "$scratch/play.log"; echo "FAIL: the autoplayed level did not clear"; exit 1; }
grep '^level 1 cleared in' "$scratch/play.log"
echo "PASS"
