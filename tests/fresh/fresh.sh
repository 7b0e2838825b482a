#!/usr/bin/env bash
# Proves that the README's test command does all its own set-up on a freshly installed Debian:
# debootstrap makes a minimal Debian (--variant=minbase) of this machine's own release, from the
# mirror this machine's apt is configured with, in a chroot under build-fresh/; the repository's
# committed HEAD is cloned into it (so nothing uncommitted leaks in, and the chroot needs no git);
# and `./suite test` runs there as root, so that only what it installs itself is present. Fails
# when that run fails. /proc, /sys, a private /dev (its own pty instance, /dev/shm) and a tmpfs
# /tmp are mounted for the run and always unmounted on the way out, failure and Ctrl-C included;
# nothing is removed while anything is still mounted below the chroot.
#   tests/fresh/fresh.sh        (as root; run by `./suite fresh`)
# Environment: FUZZ_SECONDS and CI are passed on to the run inside; FRESH_KEEP=1 keeps the
# chroot after a run that passed (one that failed is always kept, for a look inside).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$root/build-fresh
target=$work/chroot
inside=/root/ledgersuite   # where the clone is, seen from inside the chroot

step() { printf '==> fresh: %s\n' "$*" >&2; }
die() { printf 'fresh: %s\n' "$*" >&2; exit 1; }
seconds() { # elapsed since $1 (from $SECONDS), as 1m05s
    local s=$((SECONDS - $1))
    printf '%dm%02ds' $((s / 60)) $((s % 60))
}

[ "$(id -u)" -eq 0 ] || die "needs root (debootstrap, chroot and mounts); run it with sudo"
case $work in *[[:space:]]*) die "the repository's path must not contain white space: $root" ;; esac

# --- what this machine is: its release and the Debian sources its apt uses -------------------

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || die "no VERSION_CODENAME in /etc/os-release"

# Prints "URI SUITE COMPONENTS..." for each enabled deb source of this release, its -updates
# and its -security suites, from the one-line lists and the deb822 .sources files alike.
host_sources() {
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        awk '{ sub(/#.*/, "") }
             $1 == "deb" {
                 i = 2
                 if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
                 line = $i; for (j = i + 1; j <= NF; j++) line = line " " $j
                 print line
             }' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk 'function flush(   u, s, nu, ns, a, b) {
                 if (types ~ /(^| )deb( |$)/ && tolower(enabled) != "no") {
                     nu = split(uris, a, " "); ns = split(suites, b, " ")
                     for (u = 1; u <= nu; u++) for (s = 1; s <= ns; s++)
                         print a[u], b[s], comps
                 }
                 types = uris = suites = comps = ""; enabled = "yes"
             }
             BEGIN { enabled = "yes" }
             /^[[:space:]]*#/ { next }
             /^[[:space:]]*$/ { flush(); next }
             /^[^[:space:]]/ {
                 key = tolower($1); sub(/:$/, "", key)
                 value = $0; sub(/^[^:]*:[[:space:]]*/, "", value); gsub(/[[:space:]]+/, " ", value)
                 if (key == "types") types = value
                 else if (key == "uris") uris = value
                 else if (key == "suites") suites = value
                 else if (key == "components") comps = value
                 else if (key == "enabled") enabled = value
             }
             END { flush() }' "$f"
    done | awk -v c="$codename" '$2 == c || $2 == c "-updates" || $2 == c "-security"' | sort -u
}

mapfile -t sources < <(host_sources)
mirror=
for s in "${sources[@]}"; do
    read -r uri suite _ <<<"$s"
    case $uri in http://* | https://* | ftp://*) ;; *) die "cannot use the apt source $uri here" ;; esac
    [ "$suite" = "$codename" ] && [ -z "$mirror" ] && mirror=$uri
done
[ -n "$mirror" ] || die "apt has no source for $codename (looked in /etc/apt/sources.list{,.d/})"

# --- mounts: everything below the chroot comes off on the way out -----------------------------

mounts_below() { # the mount points at or below $target, deepest first
    findmnt -rn -o TARGET | awk -v t="$target" 'index($0, t "/") == 1 || $0 == t' | sort -r
}

kill_inside() { # signals the processes whose root is the chroot; fails when there were none
    local sig=$1 p r found=1
    for p in /proc/[0-9]*; do
        r=$(readlink "$p/root" 2>/dev/null) || continue
        case $r in "$target" | "$target"/*) kill "-$sig" "${p#/proc/}" 2>/dev/null && found=0 ;; esac
    done
    return $found
}

# Ends what still runs in the chroot (the run itself after Ctrl-C, a tmux server left behind),
# then takes off every mount below it, deepest first.
unmount_all() {
    local m i
    if kill_inside TERM; then
        for i in 1 2 3 4 5; do sleep 1; kill_inside 0 || break; done
        kill_inside KILL && sleep 1
    fi
    for i in 1 2 3; do
        [ -n "$(mounts_below)" ] || return 0
        [ "$i" -eq 1 ] || sleep 1
        while read -r m; do
            [ -n "$m" ] && umount "$m" 2>/dev/null || true
        done < <(mounts_below)
    done
    # Whatever is still busy is detached from the tree, so that nothing can reach through it.
    while read -r m; do
        [ -n "$m" ] && umount -R --lazy "$m" 2>/dev/null || true
    done < <(mounts_below)
    [ -z "$(mounts_below)" ]
}

remove_chroot() {
    [ -e "$target" ] || return 0
    unmount_all || die "still mounted below $target; not removing it:$(printf '\n  %s' $(mounts_below))"
    rm -rf --one-file-system "$target"
}

finish() {
    local status=$?
    trap - EXIT INT TERM HUP
    unmount_all || {
        echo "fresh: could not unmount everything below $target:" >&2
        mounts_below >&2
        status=1
    }
    exit "$status"
}

mkdir -p "$work"
exec 9>"$work/lock"
flock -n 9 || die "another ./suite fresh is running on $work"
trap finish EXIT
trap 'step "interrupted"; exit 130' INT
trap 'step "terminated"; exit 143' TERM
trap 'step "hung up"; exit 129' HUP

if ! command -v debootstrap >/dev/null; then
    step "installing debootstrap on this machine"
    DEBIAN_FRONTEND=noninteractive apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null
fi

started=$SECONDS

# --- 1. a minimal Debian ----------------------------------------------------------------------

remove_chroot
include=()
for s in "${sources[@]}"; do
    case $s in https://*) include=(--include=ca-certificates) ;; esac
done
log=$work/debootstrap.log
step "debootstrap --variant=minbase $codename from $mirror into ${target#"$root"/}/"
t=$SECONDS
if ! debootstrap --variant=minbase "${include[@]}" "$codename" "$target" "$mirror" >"$log" 2>&1 9>&-; then
    tail -n 30 "$log" >&2
    die "debootstrap failed; its whole log is $log"
fi
debootstrap_time=$(seconds $t)

# The same sources as this machine for this release (debootstrap wrote only its mirror's), so
# that the chroot gets the package versions a freshly installed machine would; the rest of the
# set-up an installed Debian has and minbase does not: a hosts file, no services started.
for s in "${sources[@]}"; do echo "deb $s"; done >"$target/etc/apt/sources.list"
cp -L /etc/resolv.conf "$target/etc/resolv.conf"
printf '127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' >"$target/etc/hosts"
printf '#!/bin/sh\nexit 101\n' >"$target/usr/sbin/policy-rc.d"
chmod 755 "$target/usr/sbin/policy-rc.d"

# --- 2. the committed HEAD, cloned from here ---------------------------------------------------

head=$(git -c safe.directory="$root" -C "$root" rev-parse HEAD)
step "cloning HEAD ($(git -c safe.directory="$root" -C "$root" rev-parse --short "$head")) into ${target#"$root"/}$inside"
git -c safe.directory="$root" clone --quiet --no-hardlinks --no-checkout "$root" "$target$inside"
git -C "$target$inside" checkout --quiet --detach "$head"

# --- 3. the README's test command, inside ------------------------------------------------------

mount -t proc -o nosuid,nodev,noexec proc "$target/proc"
if ! mount -t sysfs -o ro,nosuid,nodev,noexec sysfs "$target/sys" 2>/dev/null; then
    mount --rbind /sys "$target/sys"
    mount --make-rslave "$target/sys"
fi
# A /dev of its own: the few device files bound from here, a new pty instance, a private shm.
mount -t tmpfs -o nosuid,mode=755 dev "$target/dev"
for d in null zero full random urandom tty; do
    touch "$target/dev/$d"
    mount --bind "/dev/$d" "$target/dev/$d"
done
mkdir -p "$target/dev/pts" "$target/dev/shm"
mount -t devpts -o newinstance,nosuid,noexec,gid=5,mode=620,ptmxmode=666 devpts "$target/dev/pts"
ln -s pts/ptmx "$target/dev/ptmx"
mount -t tmpfs -o nosuid,nodev,mode=1777 shm "$target/dev/shm"
ln -s /proc/self/fd "$target/dev/fd"
ln -s /proc/self/fd/0 "$target/dev/stdin"
ln -s /proc/self/fd/1 "$target/dev/stdout"
ln -s /proc/self/fd/2 "$target/dev/stderr"
mount -t tmpfs -o nosuid,nodev,mode=1777 tmp "$target/tmp"

term=xterm-256color
if [ -n "${TERM:-}" ]; then
    for dir in /etc/terminfo /lib/terminfo /usr/share/terminfo; do
        [ -e "$target$dir/${TERM:0:1}/$TERM" ] && term=$TERM && break
    done
fi
env=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root USER=root
     LOGNAME=root SHELL=/bin/bash LANG=C.UTF-8 TERM="$term" DEBIAN_FRONTEND=noninteractive)
[ -n "${CI+set}" ] && env+=(CI="$CI")
[ -n "${FUZZ_SECONDS+set}" ] && env+=(FUZZ_SECONDS="$FUZZ_SECONDS")

# The README's first command, before anything else is installed: with the run packages alone it
# builds everything and checkbook comes up on a pseudo-terminal; a book is chosen, Esc ends it.
# The first line names the data directory, the data is there, and the script is as it was.
cat >"$target/root/run-check.sh" <<'CHECK'
#!/bin/bash
set -u
cd "$1"
log=/tmp/suite-run.log keys=/tmp/suite-run.keys data=/root/.local/share/ledgersuite
cp suite /tmp/suite.before
: >"$log"
rm -f "$keys" && mkfifo "$keys"
script -qfec "stty rows 25 cols 80; ./suite run" "$log" <"$keys" >/dev/null &
pid=$!
exec 3>"$keys"
# Up to half an hour for the packages and the build, less if the program ends first.
for ((i = 0; i < 3600; ++i)); do
    grep -q "Active disk drive is A" "$log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
done
sleep 1; printf 'HOUSE\r' >&3; sleep 2; printf '\033' >&3; sleep 5
exec 3>&-
kill "$pid" 2>/dev/null
wait "$pid"
status=$?
for shown in "Active disk drive is A" "MAIN MENU" "File: A:HOUSE"; do
    grep -q "$shown" "$log" && continue
    echo "checkbook's first screen did not show \"$shown\"; what the terminal got:" >&2
    tail -c 4000 "$log" | cat -v >&2
    exit 1
done
first=$(grep -a -m1 '==> ' "$log" | tr -d '\r')
if [ "$first" != "==> Data directory: $data" ]; then
    echo "./suite run's first step was \"$first\", not \"==> Data directory: $data\"" >&2
    exit 1
fi
for f in DRIVE.DAT LEDGER.DAT PAYEE.DAT; do
    [ -f "$data/$f" ] && continue
    echo "checkbook kept no $f in $data; it holds: $(ls -A "$data" 2>&1)" >&2
    exit 1
done
if ! cmp suite /tmp/suite.before >&2; then
    echo "./suite run changed the script suite" >&2
    exit 1
fi
exit "$status"
CHECK
step "running ./suite run as root in the chroot, on a pseudo-terminal"
t=$SECONDS
status=0
chroot "$target" /usr/bin/env -i "${env[@]}" /bin/bash /root/run-check.sh "$inside" </dev/null 9>&- &
wait $! || status=$?
run_time=$(seconds $t)
if [ "$status" -ne 0 ]; then
    unmount_all || true
    step "FAILED: ./suite run on a fresh $codename exited with $status (the chroot is kept in ${target#"$root"/}/)"
    exit "$status"
fi
# Nothing of the run in the clone but the build: no file changed, none added, ignored or not.
changed=$(git -C "$target$inside" status --porcelain --ignored --untracked-files=all | grep -v '^!! build/' || true)
if [ -n "$changed" ]; then
    unmount_all || true
    step "FAILED: ./suite run on a fresh $codename left files in the clone (the chroot is kept in ${target#"$root"/}/):"
    printf '  %s\n' "$changed" >&2
    exit 1
fi
rm -f "$target/root/run-check.sh"
git -C "$target$inside" clean -qfdx

step "running ./suite test as root in the chroot (env -i ${env[*]:1})"
t=$SECONDS
status=0
# In the background and waited for, so that a signal to this script is acted on at once.
chroot "$target" /usr/bin/env -i "${env[@]}" /bin/bash -c "cd $inside && exec ./suite test" \
    </dev/null 9>&- &
wait $! || status=$?
test_time=$(seconds $t)
unmount_all || die "could not unmount everything below $target"

if [ "$status" -ne 0 ]; then
    step "FAILED: ./suite test on a fresh $codename exited with $status (debootstrap $debootstrap_time, test $test_time; the chroot is kept in ${target#"$root"/}/)"
    exit "$status"
fi
if [ "${FRESH_KEEP:-0}" = 1 ]; then
    kept=", the chroot is kept in ${target#"$root"/}/"
else
    remove_chroot
    kept=
fi
step "passed: ./suite run and ./suite test on a fresh $codename in $(seconds "$started") (debootstrap $debootstrap_time, run $run_time, test $test_time$kept)"
