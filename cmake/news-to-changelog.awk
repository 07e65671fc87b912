# NEWS.md as a Debian changelog, for the package of a native Debian
# version: each "## VERSION (YYYY-MM-DD HH:MM UTC)" entry becomes a stanza
# for unstable, and a "## VERSION (unreleased)" entry one for UNRELEASED
# dated `now`; each "- " item becomes a "  * " item, signed by the package's
# maintainer. Any other entry heading stops it with a message and status 1,
# so that no package goes out with an undated changelog.
#   awk -v maintainer='Name <address>' -v now="$(date -u -R)" -f news-to-changelog.awk NEWS.md
function close_entry() {
    if (version != "") printf "\n -- %s  %s\n", maintainer, date
}
function fail(message) {
    printf "%s:%d: %s\n", FILENAME, FNR, message > "/dev/stderr"
    failed = 1
    exit 1
}
/^## / {
    close_entry()
    if (printed++) printf "\n"
    version = $2
    when = $0
    if (!sub(/^## [^ ]+ \(/, "", when) || !sub(/\)$/, "", when))
        fail("an entry heading must be \"## VERSION (YYYY-MM-DD HH:MM UTC)\" or \"## VERSION (unreleased)\"")
    if (when == "unreleased") {
        if (now == "") fail("an unreleased entry needs -v now=DATE")
        date = now
        distribution = "UNRELEASED"
    } else {
        if (when !~ /^[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9] UTC$/)
            fail("not a date of the form YYYY-MM-DD HH:MM UTC: " when)
        command = "date -u -R -d '" when "'"
        date = ""
        if ((command | getline date) <= 0 || close(command) != 0 || date == "")
            fail("date cannot read: " when)
        distribution = "unstable"
    }
    printf "aut2dot (%s) %s; urgency=medium\n\n", version, distribution
    next
}
version == "" { next }
/^- / { printf "  * %s\n", substr($0, 3); next }
/^  / { printf "    %s\n", substr($0, 3); next }
END {
    if (failed) exit 1
    if (version == "") fail("no entry headings")
    close_entry()
}
