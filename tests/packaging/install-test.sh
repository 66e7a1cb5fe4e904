#!/usr/bin/env bash
# Installs the build into a temporary root and uses it as a user would: the
# installed programs run from there, the registration they write names them,
# and the desktop's own tools accept every file of the installation.
# usage: install-test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source="$2"
root="$(mktemp -d "${TMPDIR:-/tmp}/vantrix-install.XXXXXX")"
trap 'rm -rf "$root"' EXIT
fail() { echo "install-test: $*" >&2; exit 1; }

DESTDIR="$root" cmake --install "$build" --prefix /usr > "$root/install.log"
usr="$root/usr"
for f in bin/vantrix bin/vantrix-cli bin/vantrix-update bin/hoverly-tip lib/libhoverly.so.1 include/hoverly.h \
         lib/pkgconfig/hoverly.pc lib/vantrix/plugins/Pellor.so share/vantrix/KOVT_on.wav \
         share/vantrix/help/index.html share/vantrix/intro.html share/applications/vantrix.desktop \
         share/metainfo/net.vantrix.Vantrix.metainfo.xml share/mime/packages/vantrix.xml \
         share/thumbnailers/vantrix.thumbnailer share/icons/hicolor/scalable/apps/vantrix.svg \
         share/icons/hicolor/scalable/mimetypes/application-x-vantrix-rep.svg \
         share/man/man1/vantrix.1.gz share/man/man1/vantrix-cli.1.gz share/man/man1/vantrix-update.1.gz \
         share/man/man1/hoverly-tip.1.gz share/bash-completion/completions/vantrix-cli share/doc/vantrix/copyright; do
    [ -e "$usr/$f" ] || fail "$f was not installed"
done
[ ! -e "$usr/share/vantrix/samples" ] || fail "the sample replays were installed"

# The installed programs, run from the installation.
export LD_LIBRARY_PATH="$usr/lib"
sample="$source/data/samples/ZH 1v1 Tournament Desert.rep"
"$usr/bin/vantrix-cli" info --json "$sample" | grep -q '"Valid":true' || fail "vantrix-cli info failed"
"$usr/bin/vantrix" --version | grep -q '^vantrix ' || fail "vantrix --version failed"
"$usr/bin/hoverly-tip" "$sample" > /dev/null || fail "hoverly-tip failed"
"$usr/bin/hoverly-tip" --thumbnail 128 "$sample" "$root/thumb.png" || fail "the thumbnail was not drawn"
[ -s "$root/thumb.png" ] || fail "the thumbnail is empty"

# Registration for a user of this installation: every Exec and TryExec exists.
export HOME="$root/home" XDG_DATA_HOME="$root/home/.local/share" XDG_CONFIG_HOME="$root/home/.config"
export XDG_DATA_DIRS="$root/no-system" WINEPREFIX="$root/no-wine"
"$usr/bin/vantrix-cli" associate register --program "$usr/bin/vantrix" > "$root/register.log" \
    || fail "associate register failed: $(cat "$root/register.log")"
"$usr/bin/vantrix-cli" associate status --program "$usr/bin/vantrix" > /dev/null || fail "associate status says not registered"
for entry in "$XDG_DATA_HOME"/applications/vantrix-*.desktop "$XDG_DATA_HOME"/kio/servicemenus/*.desktop; do
    desktop-file-validate "$entry" || fail "$entry does not validate"
    for key in Exec TryExec; do
        program="$(grep "^$key=" "$entry" | head -1 | sed "s/^$key=//; s/ .*//; s/^\"//; s/\"$//")"
        [ -x "$program" ] || fail "$entry: $key names $program, which is not there"
    done
done
thumbnailer="$XDG_DATA_HOME/thumbnailers/vantrix-replay.thumbnailer"
[ -x "$(grep '^TryExec=' "$thumbnailer" | sed 's/^TryExec=//')" ] || fail "the thumbnailer names a missing program"

# The desktop's tools accept the installed files.
desktop-file-validate "$usr/share/applications/vantrix.desktop" || fail "the launcher does not validate"
cp -r "$usr/share/mime" "$root/mime"
update-mime-database "$root/mime" || fail "update-mime-database refused the package"
[ -f "$root/mime/application/x-vantrix-rep.xml" ] || fail "the MIME database has no replay type"
if command -v appstreamcli > /dev/null; then
    appstreamcli validate --no-net "$usr/share/metainfo/net.vantrix.Vantrix.metainfo.xml" > "$root/appstream.log" \
        || fail "appstreamcli: $(cat "$root/appstream.log")"
fi
for page in "$usr"/share/man/man1/*.1.gz; do
    warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null || true)"
    [ -z "$warnings" ] || fail "$page: $warnings"
done
bash -n "$usr/share/bash-completion/completions/vantrix-cli" || fail "the completion is no valid shell"
echo "install-test: the installation works"
