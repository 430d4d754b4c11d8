# Shared by the end-to-end tests that start the program on files of their own: the bytes of
# customers and of a settings file, little-endian, as the program writes them.
le32() {
  local v=$1
  printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $(((v >> 8) & 255)) $(((v >> 16) & 255)) \
    $(((v >> 24) & 255))
}
zeros() { head -c "$1" /dev/zero; }
# record NAME NEXT_APPOINTMENT STATE EDIT_DATE: one 175-byte customer.
record() {
  local name=$1
  zeros 2
  printf "\\x$(printf %02x ${#name})%s" "$name"
  zeros $((40 - ${#name}))
  printf "$(le32 0)$(le32 0)\\x00\\x00$(le32 "$2")"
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
# a check reports in a box).
timing_settings() {
  printf 'Fristwarte INI-File\x1a'
  zeros $((255 - 20))
  printf '\x1a\x01\x27\x00'
  printf "$(le32 7)\\x05\\x01$(le32 7)$(le32 1)$(le32 3)$(le32 60)$(le32 0)$(le32 0)$(le32 0)"
  printf "$(le32 21)\\x00"
}
# The desktop block after the timing block: stored, but with a background of length 0 (as an
# edited file may hold it).
desktop_settings_without_pattern() {
  printf '\x01\x08\x05'
  zeros 1288
}
