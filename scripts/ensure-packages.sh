# Sourced by scripts/test and scripts/install. ensure_packages installs, with
# apt-get (as root or through sudo), the Debian packages named by its
# arguments in "COMMAND-OR-FILE:PACKAGE" pairs whose command or file is
# missing, and checks that CMake is 3.25 or later. Messages start with $say_as.

say() { echo "${say_as:-kavrel}: $*" >&2; }

ensure_packages() {
  local need=() pair probe package
  for pair in "$@"; do
    probe=${pair%%:*}
    package=${pair#*:}
    if [[ $probe == /* ]]; then
      [ -e "$probe" ] || need+=("$package")
    else
      command -v "$probe" >/dev/null || need+=("$package")
    fi
  done

  if [ ${#need[@]} -gt 0 ]; then
    say "installing what is missing: ${need[*]}"
    if ! command -v apt-get >/dev/null; then
      say "no apt-get on this machine; install the packages above (or their equivalents) and run again"
      exit 1
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
      if ! command -v sudo >/dev/null; then
        say "installing needs root: run as root, or install sudo, or run: apt-get install ${need[*]}"
        exit 1
      fi
      sudo=(sudo)
    fi
    export DEBIAN_FRONTEND=noninteractive
    if ! "${sudo[@]}" apt-get update -q || ! "${sudo[@]}" apt-get install -y -q --no-install-recommends "${need[@]}"; then
      say "apt-get could not install: ${need[*]}"
      exit 1
    fi
  fi

  # The presets and the package need CMake 3.25 (Debian 12 has it).
  local version major minor
  version=$(cmake --version | sed -n '1s/^cmake version \([0-9]*\)\.\([0-9]*\).*/\1 \2/p')
  read -r major minor <<<"${version:-0 0}"
  if [ "$major" -lt 3 ] || { [ "$major" -eq 3 ] && [ "$minor" -lt 25 ]; }; then
    say "CMake 3.25 or later is needed, this is $(cmake --version | head -n 1)"
    exit 1
  fi
}
