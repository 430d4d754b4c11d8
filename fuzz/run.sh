#!/usr/bin/env bash
# Builds every fuzz target in fuzz-build at the top of the checkout (or $FW_FUZZ_BUILD) with clang
# and libFuzzer and runs each for SECONDS seconds (default 30); fails when a target finds a crash.
# With FW_FUZZ_PARALLEL=1 the targets run at the same time, one process each.
set -euo pipefail
seconds=${1:-30}
here=$(cd "$(dirname "$0")" && pwd)
build=${FW_FUZZ_BUILD:-$here/../fuzz-build}
cxx=${FW_FUZZ_CXX:-$(command -v clang++-14 || command -v clang++)}

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DFW_WERROR=ON >/dev/null
cmake --build "$build" -j8 >/dev/null

targets=(record_file_kdb_fuzz record_file_kmt_fuzz record_file_ket_fuzz record_file_kht_fuzz
         settings_file_fuzz customer_csv_fuzz)

# A few well-formed files to start from.
start_corpus() {
  local target=$1 dir=$2
  case $target in
    record_file_kdb_fuzz) header="Kundendatenbank V1" ;;
    record_file_kmt_fuzz) header="KundenMahnTermine V1" ;;
    record_file_ket_fuzz) header="KundenErinnerungsTermine V1" ;;
    record_file_kht_fuzz) header="KundenHinweisTermine V1" ;;
    *) header="" ;;
  esac
  if [ "$target" = customer_csv_fuzz ]; then
    printf '\xef\xbb\xbfName;1. Kontakt;letzter Kontakt;Ergebnis;n\xc3\xa4chster Termin;Zustand;Kommentar;bearbeitet am\r\n' >"$dir/header"
    { cat "$dir/header"; printf 'M\xc3\xbcller;5.3.1994;heute;Besuch, Gespr\xc3\xa4ch;3 Wochen;in Arbeit;"a;""b""";\r\nZorro;;;/;-;terminlos;;1.1.94\r\n'; } >"$dir/two"
    printf 'Name,1. Kontakt,letzter Kontakt,Ergebnis,n\xc3\xa4chster Termin,Zustand,Kommentar,bearbeitet am\nA,,,,,,"x\ny",\n' >"$dir/commas"
    # The forms other spreadsheets save: Windows-1252, UTF-16 with tabs, CR alone.
    printf 'Name;1. Kontakt;letzter Kontakt;Ergebnis;n\xe4chster Termin;Zustand;Kommentar;bearbeitet am\r\nM\xfcller;1944-01-01;1.1.2050;;;;3 \x80;\r\n' >"$dir/ansi"
    { printf '\xff\xfe'; printf 'Name\t1. Kontakt\tletzter Kontakt\tErgebnis\tn\xc3\xa4chster Termin\tZustand\tKommentar\tbearbeitet am\r\nA\t1994-03-05\t\t\t\t\t\t\r\n' |
        iconv -f UTF-8 -t UTF-16LE; } >"$dir/utf16"
    printf 'Name;1. Kontakt;letzter Kontakt;Ergebnis;n\xc3\xa4chster Termin;Zustand;Kommentar;bearbeitet am\nA;;;;;;;\n' |
      iconv -f UTF-8 -t UTF-16BE >"$dir/utf16_unmarked"
    printf 'Name;1. Kontakt;letzter Kontakt;Ergebnis;n\xc3\xa4chster Termin;Zustand;Kommentar;bearbeitet am\rA;;;;;;;\rB;1.1.44;;;;;;\r' >"$dir/cr"
    return
  fi
  if [ -n "$header" ]; then
    printf '%s\x1a12345678' "$header" >"$dir/empty"
    { printf '%s\x1a12345678' "$header"; head -c 350 /dev/zero | tr '\0' 'r'; } >"$dir/two"
    { printf '%s\x1a12345678' "$header"; head -c 352 /dev/zero | tr '\0' 'r'; } >"$dir/trailing"
  else
    { printf 'Fristwarte\x1a'; head -c 244 /dev/zero; printf '\x1a\x01\x27\x00';
      head -c 39 /dev/zero | tr '\0' 's'; printf '\x01\x08\x05'; } >"$dir/two_blocks"
    head -c 256 /dev/zero >"$dir/header_only"
  fi
}

run_one() {
  local target=$1
  local corpus=$build/corpus/$target artifacts=$build/artifacts/$target/
  mkdir -p "$corpus" "$artifacts"
  [ -n "$(ls -A "$corpus")" ] || start_corpus "$target" "$corpus"
  local status=0
  "$build/$target" -max_total_time="$seconds" -artifact_prefix="$artifacts" \
    -print_final_stats=1 "$corpus" >"$build/$target.log" 2>&1 || status=$?
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$target.log" | grep -o '[0-9]*$' || true)
  if [ $status -ne 0 ]; then
    echo "$target: CRASH (see $build/$target.log and $artifacts)"
    return 1
  fi
  echo "$target: ${runs:-?} executions, no crash"
}

failed=0
if [ "${FW_FUZZ_PARALLEL:-0}" = 1 ]; then
  pids=()
  for target in "${targets[@]}"; do
    run_one "$target" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
else
  for target in "${targets[@]}"; do run_one "$target" || failed=1; done
fi
exit $failed
