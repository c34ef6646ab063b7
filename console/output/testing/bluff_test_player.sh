#!/bin/sh
# A stand-in show player for tests, speaking docs/bluff-protocol.md: every
# command line it gets is appended to $BLUFF_TEST_LOG; it reports its handle
# when it gets the start parameters, and ends each show the moment it is
# started, as a player does at the end of a show.
log="${BLUFF_TEST_LOG:-/dev/null}"
while IFS= read -r line; do
  printf '%s\n' "$line" >> "$log"
  case "$line" in
    *'"command":"start"'*) printf '{"message":"BluffTitlerStart","wparam":4242,"lparam":0}\n' ;;
    *'"command":"BluffTitlerStart"'*) printf '{"message":"BluffTitlerStop","wparam":0,"lparam":0}\n' ;;
  esac
done
