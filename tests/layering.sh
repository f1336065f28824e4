#!/usr/bin/env bash
# The system's own code talks only to the platform: no toolkit, database,
# picture, conversion or collation headers in any top-level source folder but platform/
# (tests, tools, benchmarks and the stored layouts excepted).
set -u
top=$1
system=()
for dir in "$top"/*/; do
  case "$(basename "$dir")" in
    platform|tests|tools|bench|forms|build*) ;;
    *) system+=("$dir") ;;
  esac
done
hits=""
if [ ${#system[@]} -gt 0 ]; then
  hits=$(grep -rnE '^\s*#\s*include\s*[<"](Q[A-Za-z]*|qt[a-z]*/|sqlite3|jpeglib|jerror|iconv|unicode/|X11/)' \
    --include='*.h' --include='*.cpp' "${system[@]}" 2>/dev/null)
fi
if [ -n "$hits" ]; then
  echo "system code includes platform libraries directly:"
  echo "$hits"
  exit 1
fi
# Platform headers expose no toolkit types either (the internal bridge headers Qt*.h, X11Shell.h and Dib.h excepted).
hits=$(grep -lE '^\s*#\s*include\s*[<"](Q[A-Za-z]*|sqlite3|jpeglib|iconv|unicode/)' $(find "$top/platform" -name '*.h' \
  ! -name 'Qt*.h' ! -name 'X11Shell.h' ! -name 'Dib.h') 2>/dev/null)
if [ -n "$hits" ]; then
  echo "platform headers expose library headers:"
  echo "$hits"
  exit 1
fi
echo "layering: ok"
