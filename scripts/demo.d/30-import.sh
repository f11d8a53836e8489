#!/usr/bin/env bash
# Imports the sample catalogue in scripts/demo-data into the demo service, one kind at a time,
# then imports the chassis types once more: the second report shows updates instead of adds.
set -euo pipefail
data="$(cd "$(dirname "$0")/.." && pwd)/demo-data"
cli=${KELDRA_CLI:-keldra-cli}
: "${DEMO_URL:?DEMO_URL must name the demo service}"

show() {  # show ARGS...: prints the command, then runs it
    echo "\$ keldra-cli $*"
    "$cli" "$@"
    echo
}

[ -f "$HOME/.keldra/config" ] || show --api-url "$DEMO_URL" --api-key demo-key login

show import chassis-types --dry-run "$data/chassis-types"
show import chassis-types "$data/chassis-types"
show import device-types "$data/device-types"
show import hat-types "$data/hat-types"
show import lambda-trigger-types "$data/lambda-trigger-types"
show import services-and-plans "$data/services"
echo "# The same chassis types again: the service already has them."
show import chassis-types "$data/chassis-types"
