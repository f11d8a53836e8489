# The basics: help, version, a mistyped command, and logout with its configuration file.

kc --help
kc --version
kc logn

# Nothing is stored yet.
kc logout

# A stored login, as `login` leaves it.
show mkdir -p ~/.keldra
put ~/.keldra/config <<'EOF'
api_key: demo-key
api_url: http://127.0.0.1:50051
EOF

kc logout
show cat ~/.keldra/config
kc logout
