#!/usr/bin/env bash
# Imports the sample catalogue in scripts/demo-data into the demo service, one kind at a time,
# then imports the chassis types once more: the second report shows updates instead of adds.
set -euo pipefail
data="$(cd "$(dirname "$0")/.." && pwd)/demo-data"
cli=${KELDRA_CLI:-keldra-cli}
case $cli in */*) cli=$(realpath "$cli") ;; esac  # the script changes folder below
: "${DEMO_URL:?DEMO_URL must name the demo service}"

show() {  # show ARGS...: prints the command, then runs it; the import reports on stderr
    echo "\$ keldra-cli $*"
    "$cli" "$@" 2>&1
    echo
}

[ -f "$HOME/.keldra/config" ] || show --api-url "$DEMO_URL" --api-key demo-key login
cd "$data"

show import chassis-types --dry-run chassis-types
show import chassis-types chassis-types
show import device-types device-types
show import hat-types hat-types
show import lambda-trigger-types lambda-trigger-types
show import services-and-plans services
echo "# The same chassis types again: the service already has them."
show import chassis-types chassis-types
