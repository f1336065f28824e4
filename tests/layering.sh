#!/usr/bin/env bash
# The system's own code talks only to the platform: no toolkit, database,
# picture or conversion headers outside platform/ (and tests, tools, benchmarks).
set -u
top=$1
hits=$(grep -rnE '^\s*#\s*include\s*[<"](Q[A-Za-z]*|qt[a-z]*/|sqlite3|jpeglib|jerror|iconv|X11/)' \
  "$top/app" "$top/contacts" "$top/messages" "$top/shortcuts" "$top/about" 2>/dev/null)
if [ -n "$hits" ]; then
  echo "system code includes platform libraries directly:"
  echo "$hits"
  exit 1
fi
# Platform headers expose no toolkit types either (the internal bridge headers Qt*.h, X11Shell.h and Dib.h excepted).
hits=$(grep -lE '^\s*#\s*include\s*[<"](Q[A-Za-z]*|sqlite3|jpeglib|iconv)' $(find "$top/platform" -name '*.h' \
  ! -name 'Qt*.h' ! -name 'X11Shell.h' ! -name 'Dib.h') 2>/dev/null)
if [ -n "$hits" ]; then
  echo "platform headers expose library headers:"
  echo "$hits"
  exit 1
fi
echo "layering: ok"
