#!/usr/bin/env bash
# The Debian package as a user gets it: cpack builds it from the build tree, it unpacks into
# a temporary root (dpkg -x, no root needed), holds exactly the programs, their manual pages
# and the README, declares its runtime libraries, the programs in it answer --version and
# --help, and every manual page renders without a warning.
#   package_test.sh <build dir> <version> <program>...
set -u
build=$(realpath "$1")
version=$2
shift 2
programs=("$@")
source_dir=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../..")
package=ledgersuite
export LC_ALL=C.UTF-8 MANWIDTH=80 MANPAGER=cat PAGER=cat

fail=0
check() { # description, command...
    local what=$1; shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; fail=1; fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL cpack -G DEB"
    exit 1
fi
debs=("$work"/out/"${package}_${version}"_*.deb)
check "one package named ${package}_${version}_<arch>.deb" test ${#debs[@]} -eq 1 -a -f "${debs[0]}"
deb=${debs[0]}
[ -f "$deb" ] || exit 1

field() { dpkg-deb -f "$deb" "$1"; }
check "Package field" test "$(field Package)" = "$package"
check "Version field" test "$(field Version)" = "$version"
check "Maintainer field" test -n "$(field Maintainer)"
check "Description field" test -n "$(field Description)"
depends=$(field Depends)
echo "     Depends: $depends"
needed=(libc6 libncursesw6 libtinfo6)
[[ " ${programs[*]} " == *" lpt2pdf "* ]] && needed+=(libcairo2 fonts-dejavu-core)
for lib in "${needed[@]}"; do
    check "depends on $lib" grep -qE "(^|, )$lib( |,|$)" <<<"$depends"
done
if [[ " ${programs[*]} " == *" lpt2pdf "* ]]; then
    recommends=$(field Recommends)
    echo "     Recommends: $recommends"
    check "recommends fonts-dejavu-extra" grep -qE "(^|, )fonts-dejavu-extra( |,|$)" <<<"$recommends"
fi

# Exactly these files, owned by root, so dpkg -r removes all that dpkg -i put there.
expected=$(
    for p in "${programs[@]}"; do
        echo "./usr/bin/$p"
        echo "./usr/share/man/man1/$p.1.gz"
    done
    echo "./usr/share/doc/$package/README.md"
)
listing=$(dpkg-deb -c "$deb")
files=$(awk '$1 !~ /^d/ {print $6}' <<<"$listing")
check "the package holds exactly the programs, their pages and the README" \
    test "$(sort <<<"$files")" = "$(sort <<<"$expected")"
[ "$(sort <<<"$files")" = "$(sort <<<"$expected")" ] || diff <(sort <<<"$expected") <(sort <<<"$files")
check "every entry owned by root" bash -c "! awk '\$2 != \"root/root\"' <<<'$listing' | grep -q ."
check "directories are 755" bash -c "! awk '\$1 ~ /^d/ && \$1 != \"drwxr-xr-x\"' <<<'$listing' | grep -q ."

root=$work/root
dpkg -x "$deb" "$root"
for p in "${programs[@]}"; do
    bin=$root/usr/bin/$p
    check "$p installed and executable" test -x "$bin"
    if command -v readelf >/dev/null; then
        check "$p stripped" bash -c "! readelf -S '$bin' | grep -q '\.debug_info'"
    fi
    check "$p --version" bash -c "'$bin' --version | grep -q '^$p'"
    check "$p --help" bash -c "'$bin' --help | grep -q '^Usage: $p'"
    "$bin" --no-such-option >/dev/null 2>"$work/err"
    status=$?
    check "$p refuses a wrong argument with status 2" test "$status" -eq 2
    check "$p says what is wrong on standard error" grep -q "^$p: " "$work/err"
done
for p in checkbook form1099 prnsetup; do
    [[ " ${programs[*]} " == *" $p "* ]] || continue
    check "$p --version is the suite's version" \
        test "$("$root/usr/bin/$p" --version)" = "$p (ledger suite) $version"
    "$root/usr/bin/$p" --no-such-option 2>"$work/err"
    check "$p prints its usage on standard error" grep -q "^Usage: $p " "$work/err"
done
check "README installed as it is in the sources" \
    cmp -s "$root/usr/share/doc/$package/README.md" "$source_dir/README.md"

for p in "${programs[@]}"; do
    page=$root/usr/share/man/man1/$p.1.gz
    check "$p.1.gz is gzip" bash -c "gzip -t '$page'"
    man --warnings -l "$page" >"$work/page.txt" 2>"$work/page.err"
    check "man $p renders" test $? -eq 0 -a -s "$work/page.txt"
    check "man $p renders without warnings" test ! -s "$work/page.err"
    [ -s "$work/page.err" ] && sed 's/^/     /' "$work/page.err"
    check "man $p names the program" grep -qE "^ *$p +- " "$work/page.txt"
    check "man $p shows the version" grep -q "ledger suite $version" "$work/page.txt"
    for section in SYNOPSIS DESCRIPTION "EXIT STATUS" "SEE ALSO"; do
        check "man $p has $section" grep -q "^$section" "$work/page.txt"
    done
done
for p in checkbook form1099 prnsetup; do
    [[ " ${programs[*]} " == *" $p "* ]] || continue
    page=$root/usr/share/man/man1/$p.1.gz
    man -l "$page" >"$work/page.txt" 2>/dev/null
    for section in ENVIRONMENT FILES TROUBLESHOOTING; do
        check "man $p has $section" grep -q "^$section" "$work/page.txt"
    done
    check "man $p shows printing through lp" grep -qF "CONLIB_PRINTER='|lp -o raw' $p" "$work/page.txt"
done
exit $fail
