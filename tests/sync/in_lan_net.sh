#!/bin/sh
# Runs a test command in a network namespace of its own (no root needed): the
# loopback device up and the default route through it, so a broadcast to
# 255.255.255.255 reaches every socket of the namespace.
if ! unshare -rn true 2>/dev/null; then
  echo "SKIP: this machine allows no user network namespaces (unshare -rn)"
  exit 0
fi
exec unshare -rn sh -c 'ip link set lo up && ip route add default dev lo && VELK_LAN_NET=1 exec "$@"' sh "$@"
