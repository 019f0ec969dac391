#!/usr/bin/env bash
# The piped output of every full table, n = 0 ... 14, against its recorded
# checksum. The digits are the program's behaviour: a change in the last bit
# of a power, the recurrence or the number text shows up here. The checksums
# were recorded with the primitives computed by MPFR alone.
set -uo pipefail
source "$(dirname "$0")/deadline.sh"
prismola=$1
failures=0
while read -r n sum; do
  got=$(printf '%s\r\033' "$n" | bounded "$prismola" | sha256sum | cut -c1-64)
  [ "$got" = "$sum" ] || { echo "FAIL: n = $n: output changed"; failures=$((failures + 1)); }
done <<'SUMS'
0 c305b83e229e6f16d7b778be37571471de612497d19af50429f17d693c437b02
1 4ce067250ed43959cd7d309b4e181ab28fe06dcbca213b7d01bb36c0ed0bcf7d
2 168b85cb9044bc237e2e78f370e37adca0aa9b51612772796d4b6ae6940d3038
3 8f072570ac4f9cfbb03ecb31aa9914e931cf3033f133102941637a07e8503f85
4 063707290950a78d339c95256f9417ce83c8a69234dce38656b786f92e359f5e
5 b6cd40c7ae8ea501bede67003721be966af9de28b350492567988012dd58fbbc
6 68d76daf2a4e46217b95b8c8d7f78eb2e82604fab6624383e5c0cda060adfd3f
7 c1925d7c0db15210f589228ea217f987b2d5a9e09748b2a056997ff1ede5b601
8 642fb293c86c2f019f147f4e9098a0e9548a70a9e628db451d76b1a2c58d1d6e
9 bb6809ec9190bfe8bbb71d1966fc57738a5ce9068de10a11e0b578809d2d391a
10 c6be65a9a3606bc63ccedb2391d1e654c7687e90be1d12af69fee47b556b62cd
11 8eea34baea04b2a15768adb452ffc6c155f313af2fc2a10ee80fba46a1759161
12 8e2ec8947a0896094c08e47cc486ca2a9225c3f493e733a5913dc532dfbacc5c
13 d9adb155db45979f3bff64ddce551040fcba65f8f0d274573def4c1d5b2f6263
14 57551ed5ba0cdd0e560d1fff677b391b66a43c2b1d9ee64c4a38f004ba988f0e
SUMS
if [ "$failures" -eq 0 ]; then echo "table checksums: all 15 tables unchanged"; fi
[ "$failures" -eq 0 ]
