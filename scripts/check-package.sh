#!/usr/bin/env bash
# Checks a built package with lintian: errors fail the check; warnings are
# either fixed or overridden with a reason (packaging/debian/lintian-overrides).
set -euo pipefail
deb="$1"
[ -f "$deb" ] || { echo "check-package: $deb is missing" >&2; exit 1; }
echo "check-package: $(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Version), Depends: $(dpkg-deb -f "$deb" Depends)"
# lintian refuses to run as root without this; it only reads the package.
lintian --allow-root --fail-on error --display-info --suppress-tags-from-file /dev/null "$deb"
echo "check-package: lintian found no errors"
