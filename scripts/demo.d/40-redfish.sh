#!/usr/bin/env bash
# Lists the demo service's chassis and systems, shows one by id and one by --Match, then sets
# an asset tag, the indicator LED and resets a system, showing the system again afterwards.
set -euo pipefail
cli=${KELDRA_CLI:-keldra-cli}
: "${DEMO_URL:?DEMO_URL must name the demo service}"

show() {  # show ARGS...: prints the command, then runs it
    echo "\$ keldra-cli $*"
    "$cli" "$@"
    echo
}

[ -f "$HOME/.keldra/config" ] || show --api-url "$DEMO_URL" --api-key demo-key login

show redfishtool Chassis list
show redfishtool Systems list
show redfishtool Systems --Id node-a1 get
show redfishtool Chassis get --Match AssetTag:R01
show redfishtool Systems --Id node-a2 setAssetTag LB-04
show redfishtool Systems --Id node-a2 setIndicatorLed Blinking
show redfishtool Systems --Id node-a2 reset GracefulRestart
echo "# node-a2 now carries its new asset tag; its Oem member records the LED and the reset."
show redfishtool Systems --Id node-a2 get
