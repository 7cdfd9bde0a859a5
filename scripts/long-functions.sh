#!/usr/bin/env bash
# Lists the functions of src/ whose definition spans more than a number of lines (200 unless
# given), longest first: line count, file:line of the definition, name. Universal Ctags finds the
# definitions and where they end; a lambda counts as a function of its own (its name then tells
# the function it stands in). Tables and linear widget building may stay long: the list is for a
# reader to judge, so the script always succeeds.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=${1:-200}
ctags -R --languages=C++ --langmap=C++:+.h --kinds-C++=f --fields=+neS -o - src |
  awk -F'\t' -v limit="$limit" '
    {
      first = ""; last = ""; scope = ""
      for (i = 4; i <= NF; ++i) {
        if ($i ~ /^line:/) first = substr($i, 6)
        else if ($i ~ /^end:/) last = substr($i, 5)
        else if ($i ~ /^(class|struct|function|namespace):/) scope = $i
      }
      if (first == "" || last == "") next
      n = last - first + 1
      if (n > limit) {
        name = $1
        if (name ~ /^__anon/) name = "lambda in " scope
        printf "%d\t%s:%d\t%s\n", n, $2, first, name
      }
    }' |
  sort -t$'\t' -k1,1nr
