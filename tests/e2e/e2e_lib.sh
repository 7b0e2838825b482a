# Sourced by the end-to-end scripts: the pass/fail bookkeeping and waiting for a pane's text.
fail=0
check() { # description, command...
    local what=$1; shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; fail=1; fi
}

# What checkbook and form1099 send ahead of the first byte they print in a run: escape "@" and
# escape "t" 1, the printer reset to the PC character table.
pc_table_reset() { printf '\x1b@\x1bt\x01'; }

wait_for() { # session, text, seconds
    local i
    for ((i = 0; i < $3 * 10; i++)); do
        tmux capture-pane -p -t "$1" 2>/dev/null | grep -qF -- "$2" && return 0
        sleep 0.1
    done
    return 1
}
