#!/usr/bin/env bash
# Installs the Debian packages Kairon needs to build, test and run.
# Idempotent: runs apt-get update only when something is missing.
set -euo pipefail

packages=(
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libqt6sql6-sqlite libgl-dev
  qt6-svg-dev libqt6svg6
  libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev libssl-dev
  sqlite3 libsqlite3-dev cmake g++ make pkg-config
  xvfb xauth x11-utils qt6-translations-l10n
  librapidcheck-dev libhunspell-dev hunspell-de-de
  qt6-charts-dev libqt6charts6 libqt6opengl6-dev poppler-utils
)
if [ "${KAIRON_SETUP_EXTRA:-}" != "" ]; then
  # shellcheck disable=SC2206
  packages+=(${KAIRON_SETUP_EXTRA})
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
