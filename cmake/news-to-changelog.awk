# NEWS.md as a Debian changelog, for the package of a native Debian
# version: each "## VERSION (YYYY-MM-DD HH:MM UTC)" entry becomes a stanza, each "- "
# item a "  * " item, signed by the package's maintainer.
#   awk -v maintainer='Name <address>' -f news-to-changelog.awk NEWS.md
function close_entry() {
    if (version != "") printf "\n -- %s  %s\n", maintainer, date
}
/^## / {
    close_entry()
    if (printed++) printf "\n"
    version = $2
    when = $0
    sub(/^[^(]*\(/, "", when)
    sub(/\).*$/, "", when)
    command = "date -u -R -d '" when "'"
    command | getline date
    close(command)
    printf "aut2dot (%s) unstable; urgency=medium\n\n", version
    next
}
version == "" { next }
/^- / { printf "  * %s\n", substr($0, 3); next }
/^  / { printf "    %s\n", substr($0, 3); next }
END { close_entry() }
