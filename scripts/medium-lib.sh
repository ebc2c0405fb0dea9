# Sourced by scripts/medium, scripts/test-medium and scripts/bench: the rules of the
# disc or USB stick image that both its making and its checks need.

# The oldest C and C++ runtimes the medium must run on: glibc 2.35 and GCC 12's
# libstdc++, as Ubuntu 22.04 and Debian 12 have them.
medium_version_limits=(GLIBC_2.35 GLIBCXX_3.4.30 CXXABI_1.3.13)
# Without its Documenti, the image is at most this large.
medium_size_limit=$((90 * 1024 * 1024))

# The volume label: the edition's name in ISO 9660's letters (A to Z, digits and "_"),
# at most 16 of them.
medium_label() {
    local label=${1^^}
    label=${label//[^A-Z0-9_]/_}
    echo "${label:0:16}"
}

# The sonames of one kind ("carry" or "host") in packaging/medium/libraries.txt.
medium_libraries() {
    awk -v kind="$1" '$1 == kind { print $2 }' "$(dirname "${BASH_SOURCE[0]}")/../packaging/medium/libraries.txt"
}

# Every ELF file under a folder, one a line.
elf_files() {
    find "$1" -type f -print0 | while IFS= read -r -d '' file; do
        if [[ $(head -c 4 "$file" | od -An -c | tr -d ' ') == 177ELF ]]; then echo "$file"; fi
    done
}

# The symbol versions an ELF file needs beyond the limits, one a line: none when it
# runs on the oldest supported desktop.
version_problems() {
    local needed limit family
    needed=$(readelf --version-info --wide "$1" | sed -n 's/^ *0x[0-9a-f]*: *Name: *\([A-Z]*_[0-9.]*\) .*/\1/p' | sort -u)
    for limit in "${medium_version_limits[@]}"; do
        family=${limit%%_*}
        for version in $(grep "^${family}_[0-9]" <<<"$needed" || true); do
            [[ $(printf '%s\n%s\n' "$version" "$limit" | sort -V | tail -n 1) == "$limit" ]] || echo "$version"
        done
    done
}

# The dynamic section's search paths of an ELF file: "RPATH ..." and "RUNPATH ...", one a line.
search_paths() {
    readelf -d "$1" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]$/\1 \2/p'
}
