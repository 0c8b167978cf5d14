#!/usr/bin/env bash
# validate.sh DESKTOP_FILE_VALIDATE APPSTREAMCLI DESKTOP_FILE METAINFO_FILE
set -eu
"$1" "$3"
"$2" validate --no-net --pedantic "$4"
