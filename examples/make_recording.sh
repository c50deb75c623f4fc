#!/bin/sh
# Makes the recording of an example exercise: each timed line spoken by
# espeak-ng in French, laid from its time tag (every line of the example
# has a slot of five seconds from its tag), then written by sox.
#   make_recording.sh EXERCISE OUTPUT
set -eu
exercise="$1"
output="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The lead silence before the first tag, then one slot a line.
sox -n -r 22050 -c 1 "$work/000.wav" trim 0 0.5
n=0
grep '^\[[0-9]' "$exercise" | while IFS= read -r line; do
    # The words as spoken: no tags, no remarks, "=" and "_" as spaces.
    text="$(printf '%s\n' "$line" | sed -e 's/\[[0-9:.]*\]//g' -e 's/{[^}]*}//g' -e 's/[=_]/ /g')"
    [ -n "$text" ] || continue
    n=$((n + 1))
    slot="$(printf '%03d' "$n")"
    espeak-ng -v fr -s 145 -w "$work/speech.wav" -- "$text"
    sox -V1 -R "$work/speech.wav" -r 22050 -c 1 "$work/$slot.wav" pad 0 5 trim 0 5
done
# -R: the same bytes at every build (no random stream number, no random
# dither).
sox -R "$work"/[0-9][0-9][0-9].wav "$output"
