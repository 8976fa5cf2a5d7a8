#!/bin/sh
# Runs a test command in a network namespace of its own (no root needed):
# the loopback device up, with 10.66.0.7 and 10.66.0.200 as its addresses.
if ! unshare -rn true 2>/dev/null; then
  echo "SKIP: this machine allows no user network namespaces (unshare -rn)"
  exit 0
fi
exec unshare -rn sh -c 'ip link set lo up && ip addr add 10.66.0.7/32 dev lo && ip addr add 10.66.0.200/32 dev lo && VELK_PRIVATE_NET=1 exec "$@"' sh "$@"
