# A Windows program that runs on a machine with nothing installed: it
# imports no DLL but Windows' own (no C++ runtime, winpthread, MPFR or GMP
# of mingw-w64's), as its import table lists them.
#   tests/e2e/windows/own_dlls_test.sh PROGRAM.EXE
set -euo pipefail
dlls=$(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p')
echo "$(basename "$1") imports: $(echo $dlls)"
for dll in $dlls; do
  case ${dll,,} in
    kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | ntdll.dll) ;;
    *) echo "FAIL: $(basename "$1") needs $dll, which Windows does not have" >&2; exit 1 ;;
  esac
done
[ -n "$dlls" ] || { echo "FAIL: no import table read from $1" >&2; exit 1; }
