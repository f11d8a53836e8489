#!/usr/bin/env bash
# Demo: log in to the demo service with a key, show the stored configuration file, log out.
# Expects DEMO_URL (the demo service) and KELDRA_CLI (the binary, else keldra-cli on PATH).
set -euo pipefail
cli=${KELDRA_CLI:-keldra-cli}
: "${DEMO_URL:?DEMO_URL must name the demo service}"

# A HOME of its own, so the demo never touches the operator's configuration.
HOME=$(mktemp -d)
export HOME
trap 'rm -rf "$HOME"' EXIT

show() {
    local shown=("${@/#"$cli"/keldra-cli}")
    printf '$ %s\n' "${shown[*]}"
    "$@"
}

show "$cli" --api-url "$DEMO_URL" --api-key demo-key login
show cat "$HOME/.keldra/config"
show "$cli" logout
show cat "$HOME/.keldra/config"
