# Sourced by the end-to-end scripts: how a text on the pane is drawn, read from the colour
# sequences of `tmux capture-pane -e`. Bright is the terminal's bright white (97, or bold where
# the terminal has eight colours), normal is white (37/39 without bold); blink is attribute 5.

# The style the first character of text has on row n of the pane: "bright", "normal", either
# followed by " blink", or "absent".
style_of() { # session, row, text
    tmux capture-pane -e -p -t "$1" | sed -n "$2p" | awk -v want="$3" '
    function apply(params,    a, k, n, v) {
        n = split(params, a, ";")
        if (params == "") { bold = 0; fgBright = 0; blink = 0; return }
        for (k = 1; k <= n; k++) {
            v = a[k] + 0
            if (v == 0) { bold = 0; fgBright = 0; blink = 0 }
            else if (v == 1) bold = 1
            else if (v == 22) bold = 0
            else if (v == 5) blink = 1
            else if (v == 25) blink = 0
            else if ((v >= 30 && v <= 37) || v == 39) fgBright = 0
            else if (v >= 90 && v <= 97) fgBright = 1
            else if ((v == 38 || v == 48) && a[k + 1] == 5) {
                if (v == 38) fgBright = (a[k + 2] >= 8 && a[k + 2] <= 15)
                k += 2
            }
        }
    }
    {
        line = $0; plain = ""; count = 0; bold = 0; fgBright = 0; blink = 0
        i = 1; len = length(line)
        while (i <= len) {
            c = substr(line, i, 1)
            if (c == "\033" && substr(line, i + 1, 1) == "[") {
                j = i + 2
                while (j <= len && substr(line, j, 1) ~ /[0-9;]/) j++
                if (substr(line, j, 1) == "m") apply(substr(line, i + 2, j - i - 2))
                i = j + 1
                continue
            }
            plain = plain c; count++
            style[count] = ((bold || fgBright) ? "bright" : "normal") (blink ? " blink" : "")
            i++
        }
        at = index(plain, want)
        print (at == 0 ? "absent" : style[at])
    }'
}

# Whether text on row n is drawn in the style given ("bright", "normal", "bright blink", ...).
drawn_as() { # session, row, text, style
    local got
    got=$(style_of "$1" "$2" "$3")
    [ "$got" = "$4" ] || { echo "     row $2 \"$3\": $got, not $4"; return 1; }
}
