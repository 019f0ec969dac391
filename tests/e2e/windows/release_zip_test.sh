# The Windows release zip as a user receives it: one folder with the
# program, README.txt with CR LF line ends, the licences of prismola, MPFR,
# GMP and mingw-w64's runtime, and what relinking takes; and the relink it describes, done with
# the MPFR and GMP the program was built with, gives a program whose output
# through pipes is the Linux program's.
#   tests/e2e/windows/release_zip_test.sh ZIP MINGW-LIBRARIES LINUX-PRISMOLA
# (wine runs with WINEPREFIX as the caller has it.)
set -euo pipefail
zip=$(realpath "$1")
libraries=$2
linux=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
wine_run=$(realpath "$(dirname "$0")/../../../scripts/wine-run")

name=$(basename "$zip" .zip)
(cd "$work" && unzip -q "$zip")
[ "$(ls "$work")" = "$name" ] || fail "the zip is not one folder $name: $(ls "$work")"
release=$work/$name
for file in prismola.exe README.txt LICENSE RELINK.txt licences/mpfr/COPYING.LESSER licences/gmp/COPYING.LESSERv3 \
            licences/mingw-w64/copyright; do
  [ -s "$release/$file" ] || fail "no $file in the zip"
done
ls "$release"/source/mpfr4_*.orig.tar.* "$release"/source/gmp_*.orig.tar.* >/dev/null || fail "no source of MPFR or GMP"
for text in README.txt RELINK.txt; do
  [ "$(grep -c $'\r$' "$release/$text")" = "$(wc -l <"$release/$text")" ] || fail "$text has lines without CR LF"
done
tr -d '\r' <"$release/README.txt" | cmp -s - "$(dirname "$0")/../../../doc/windows.md" || fail "README.txt is not doc/windows.md"

# The relink, as RELINK.txt gives it: it writes a new prismola.exe in the folder.
relink=$(tr -d '\r' <"$release/RELINK.txt" | sed -n 's/^ *\(x86_64-w64-mingw32-g++ .*\)$/\1/p')
[ -n "$relink" ] || fail "RELINK.txt gives no command"
mv "$release/prismola.exe" "$work/shipped.exe"
(cd "$release" && eval "${relink//path\/to\//$libraries/lib/}") || fail "the relink failed: $relink"
for n in 2 14; do
  printf '%s\r\033' "$n" | "$linux" >"$work/linux-$n"
  for program in shipped relinked; do
    executable=$work/shipped.exe
    [ $program = shipped ] || executable=$release/prismola.exe
    printf '%s\r\033' "$n" | sh "$wine_run" "$executable" >"$work/$program-$n"
    cmp -s "$work/linux-$n" "$work/$program-$n" || fail "the $program program differs from Linux's for n = $n"
  done
done
echo "PASS: release zip $name ($(du -k "$zip" | cut -f1) KiB)"
