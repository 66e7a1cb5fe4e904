#!/usr/bin/env bash
# Finishes the package CPack made as Debian's tools would: a package with a
# shared library in the loader's folders activates the ldconfig trigger
# instead of running ldconfig from maintainer scripts (CPack writes postinst
# and postrm that do), so the scripts go and the trigger comes.
set -euo pipefail
deb="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
dpkg-deb -R "$deb" "$work/root"
rm -f "$work/root/DEBIAN/postinst" "$work/root/DEBIAN/postrm"
printf 'activate-noawait ldconfig\n' > "$work/root/DEBIAN/triggers"
chmod 0644 "$work/root/DEBIAN/triggers"
dpkg-deb --root-owner-group -Zxz --build "$work/root" "$deb" > /dev/null
echo "finish-package: $(basename "$deb"): maintainer scripts $(ls "$work/root/DEBIAN" | tr '\n' ' ')"
