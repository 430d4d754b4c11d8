# Shared by the end-to-end tests that start the program on files of their own: the bytes of
# customers and of a settings file, little-endian, as the program writes them.
le32() {
  local v=$1
  printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $(((v >> 8) & 255)) $(((v >> 16) & 255)) \
    $(((v >> 24) & 255))
}
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)); }
zeros() { head -c "$1" /dev/zero; }
# counted TEXT CAPACITY: a counted string of CP437 bytes, zeros after the text.
counted() {
  local LC_ALL=C
  printf "\\x$(printf %02x ${#1})%s" "$1"
  zeros $(($2 - ${#1}))
}
# customer NAME FIRST_CONTACT LAST_CONTACT KINDS NEXT_APPOINTMENT COMMENT STATE EDIT_DATE: one
# 175-byte customer, every field given; name and comment in UTF-8, stored as CP437.
customer() {
  zeros 2
  counted "$(printf %s "$1" | iconv -f UTF-8 -t CP437)" 40
  printf "$(le32 "$2")$(le32 "$3")$(le16 "$4")$(le32 "$5")"
  counted "$(printf %s "$6" | iconv -f UTF-8 -t CP437)" 80
  printf "\\x$(printf %02x "$7")$(le32 "$8")"
  zeros 32
}
# record NAME NEXT_APPOINTMENT STATE EDIT_DATE: one 175-byte customer with no contacts, no kinds
# and no comment; the name in ASCII.
record() {
  zeros 2
  counted "$1" 40
  printf "$(le32 0)$(le32 0)$(le16 0)$(le32 "$2")"
  zeros 81
  printf "\\x$(printf %02x "$3")$(le32 "$4")"
  zeros 32
}
# The header of a customer file: its text and a change stamp (day 1, tick 0) that no new list
# file carries, so that the first start checks.
customer_header() {
  printf 'Kundendatenbank V1\x1a'
  printf "$(le32 1)$(le32 0)"
}
today=728368  # Saturday 5 March 1994 as the program counts days
# A settings file with the timing block alone, the automatic opening of the lists off (so that
# a check reports in a box) unless the argument is 1.
timing_settings() {
  printf 'Fristwarte INI-File\x1a'
  zeros $((255 - 20))
  printf '\x1a\x01\x27\x00'
  printf "$(le32 7)\\x05\\x01$(le32 7)$(le32 1)$(le32 3)$(le32 60)$(le32 0)$(le32 0)$(le32 0)"
  printf "$(le32 21)\\x0${1:-0}"
}
# The desktop block after the timing block: stored, but with a background of length 0 (as an
# edited file may hold it).
desktop_settings_without_pattern() {
  printf '\x01\x08\x05'
  zeros 1288
}
# one_customer_csv NAME FILE: a CSV file as the import reads it, of one customer NAME with a first
# contact on 1 February 1994 and the next appointment on 1 March 1994 (due in March 1994).
one_customer_csv() {
  printf 'Name;1. Kontakt;letzter Kontakt;Ergebnis;n\303\244chster Termin;Zustand;Kommentar;bearbeitet am\r\n%s;1.2.1994;;;1.3.1994;;;\r\n' \
    "$1" >"$2"
}
