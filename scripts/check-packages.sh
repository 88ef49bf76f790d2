#!/usr/bin/env bash
# In a fresh Debian 12 root, made by mmdebstrap from this machine's own package sources in
# build-packages/, the build set alone installs, builds Brix and runs build/brix --version,
# as `make` and `make run` do on a new machine; then a user without root builds and runs it
# too, with the set installed and nothing else. Then it tells what each set adds to that
# root, in packages and megabytes installed: the build set as it was installed, the test
# and package sets, each alone and together, as apt-get would install them (a simulation,
# which downloads nothing). Needs root and mmdebstrap; takes a few minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ] || ! command -v mmdebstrap >/dev/null; then
  echo "check-packages.sh needs root and mmdebstrap (apt-get install mmdebstrap)" >&2
  exit 1
fi
work=$PWD/build-packages
root=$work/root
rm -rf "$work"
mkdir -p "$work"

# The project's files as they stand, uncommitted ones too, without any build folder.
git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf "$work/brix.tar"
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -s "$file" ] && sources+=("$file")
done

# The packages installed in the root, and their megabytes, as dpkg counts them.
installed() {
  # shellcheck disable=SC2016 # dpkg-query's field, not the shell's
  chroot "$root" dpkg-query -W -f '${Installed-Size}\n' |
    awk '{ kb += $1 } END { printf "%d %.0f\n", NR, kb / 1024 }'
}
# What installing the sets named would add to the root: packages and megabytes.
would_add() {
  local names
  mapfile -t names < <(scripts/package-set.sh "$@")
  chroot "$root" apt-get install -s -q --no-install-recommends "${names[@]}" nodejs npm |
    awk '/^Inst / { print $2 }' | sort -u >"$work/added"
  xargs -a "$work/added" chroot "$root" apt-cache show --no-all-versions |
    awk -v count="$(wc -l <"$work/added")" '/^Installed-Size:/ { kb += $2 }
      END { printf "%d %.0f\n", count, kb / 1024 }'
}

mmdebstrap --variant=important --include=make --skip=cleanup/apt/lists bookworm "$root" "${sources[@]}"
read -r base_count base_mb < <(installed)
mkdir -p "$root/root/brix"
tar -xf "$work/brix.tar" -C "$root/root/brix"
mount --rbind /dev "$root/dev"
mount -t proc proc "$root/proc"
trap 'umount -R "$root/dev"; umount "$root/proc"' EXIT
# A new machine's environment, not this one's: no paths, tools or settings of its own.
fresh_env=(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb
  CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}")
chroot "$root" "${fresh_env[@]}" HOME=/root sh -c 'cd /root/brix && make && ./build/brix --version'
# And a user without root, in a copy of their own, where the set is there: make builds.
chroot "$root" useradd --create-home player
mkdir -p "$root/home/player/brix"
tar -xf "$work/brix.tar" -C "$root/home/player/brix"
chroot "$root" chown -R player: /home/player/brix
chroot "$root" setpriv --reuid=player --regid=player --init-groups "${fresh_env[@]}" HOME=/home/player \
  sh -c 'cd /home/player/brix && make && ./build/brix --version'
read -r build_count build_mb < <(installed)

echo
echo "A fresh Debian 12 root (mmdebstrap, variant important, and make): $base_count packages, $base_mb MB"
printf '%-26s %9s %6s\n' "set" "packages" "MB"
printf '%-26s %9d %6d\n' "build (make, make run)" $((build_count - base_count)) $((build_mb - base_mb))
for sets in test package "test package"; do
  read -r -a named <<<"$sets"
  read -r count mb < <(would_add "${named[@]}")
  printf '%-26s %9d %6d\n' "+ ${sets// / and }" "$count" "$mb"
done
