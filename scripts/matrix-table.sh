#!/usr/bin/env bash
# The media matrix as a table, rows the inputs and columns the jobs, each cell "right" or the
# faults seen, from the log of a ctest run of it:
#   ctest --test-dir build -L matrix -j8; scripts/matrix-table.sh [build/Testing/Temporary/LastTest.log]
# Every cell is one line "MATRIX <input> <job> <result>" in the log; a cell that did not run
# shows "?".
set -euo pipefail
log=${1:-build/Testing/Temporary/LastTest.log}
grep -h '^MATRIX' "$log" | awk '
  $1 == "MATRIX-ROWS" { for (i = 2; i <= NF; i++) rows[++nr] = $i; next }
  $1 == "MATRIX-COLUMNS" { for (i = 2; i <= NF; i++) columns[++nc] = $i; next }
  $1 == "MATRIX" {
    result = $4
    for (i = 5; i <= NF; i++) result = result " " $i
    cell[$2, $3] = result
  }
  END {
    if (!nr) { print "no MATRIX-ROWS line: did the matrix run?" > "/dev/stderr"; exit 1 }
    line = "| input |"; rule = "| --- |"
    for (c = 1; c <= nc; c++) { line = line " " columns[c] " |"; rule = rule " --- |" }
    print line; print rule
    for (r = 1; r <= nr; r++) {
      line = "| " rows[r] " |"
      for (c = 1; c <= nc; c++) {
        key = rows[r] SUBSEP columns[c]
        line = line " " (key in cell ? cell[key] : "?") " |"
      }
      print line
    }
  }'
