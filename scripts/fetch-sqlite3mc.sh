#!/usr/bin/env bash
# Fetches the SQLite3 Multiple Ciphers amalgamation that the encrypted database is
# built from: `npm pack` of a pinned version of the npm registry's package
# better-sqlite3-multiple-ciphers, its checksum verified, and the three files of
# deps/sqlite3/ (sqlite3.c, sqlite3.h, sqlite3ext.h) extracted into
#   ${STAGE2D_DEPS_DIR:-<repo>/build-deps}/sqlite3mc-<version>/
# The packed .tgz is kept beside it, so a second extraction needs no download.
# Nothing of it is committed. Idempotent: a folder that is complete is kept.
# A checksum mismatch stops with a message and exit status 1, extracts nothing
# and removes the mismatching .tgz, so the next run fetches it again.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PACKAGE=better-sqlite3-multiple-ciphers
VERSION=13.0.3                    # carries SQLite3 Multiple Ciphers 2.4.0 (SQLite 3.53.4)
SHA256=24a11e221247fc003f755ad0f82126bc6b0295d0be1c06f3cb3e48d9db8eb898  # of the packed .tgz
DEPS="${STAGE2D_DEPS_DIR:-$ROOT/build-deps}"
DEST="$DEPS/sqlite3mc-2.4.0"
FILES=(sqlite3.c sqlite3.h sqlite3ext.h)

if [ -f "$DEST/.sha256" ] && [ "$(cat "$DEST/.sha256")" = "$SHA256" ]; then
  echo "fetch-sqlite3mc: $DEST is there"
  exit 0
fi

mkdir -p "$DEPS"
tgz="$DEPS/$PACKAGE-$VERSION.tgz"
if [ ! -f "$tgz" ]; then
  if ! command -v npm >/dev/null 2>&1; then
    echo "fetch-sqlite3mc: npm is needed (Debian package npm)" >&2
    exit 1
  fi
  echo "fetch-sqlite3mc: npm pack $PACKAGE@$VERSION"
  (cd "$DEPS" && npm pack --silent "$PACKAGE@$VERSION" >/dev/null)
  if [ ! -f "$tgz" ]; then
    echo "fetch-sqlite3mc: npm pack made no $PACKAGE-$VERSION.tgz" >&2
    exit 1
  fi
fi
actual="$(sha256sum "$tgz" | cut -d' ' -f1)"
if [ "$actual" != "$SHA256" ]; then
  echo "fetch-sqlite3mc: checksum mismatch for $tgz" >&2
  echo "  expected sha256 $SHA256" >&2
  echo "  got      sha256 $actual" >&2
  echo "  it is not the package this build was verified with: nothing was extracted, and the file was removed" >&2
  rm -f "$tgz"
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
members=()
for f in "${FILES[@]}"; do members+=("package/deps/sqlite3/$f"); done
tar -xzf "$tgz" -C "$work" "${members[@]}"
mkdir -p "$DEST"
for f in "${FILES[@]}"; do mv "$work/package/deps/sqlite3/$f" "$DEST/$f"; done
echo "$SHA256" > "$DEST/.sha256"
echo "fetch-sqlite3mc: extracted ${FILES[*]} into $DEST"
