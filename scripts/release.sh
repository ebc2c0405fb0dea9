# Sourced by scripts/package and scripts/medium: a Release of the program in a build
# folder of its own, with Debian's hardening flags, and what its cache records.

# Debian's own compiler and linker flags (stack protector, fortified functions,
# read-only relocations, immediate binding); their optimisation gives way to the
# Release one, and the debugging information is left out, since the program shipped
# is stripped.
release_flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP="-g -O2" dpkg-buildflags --get "$1"; }

# release_configure FOLDER [CMAKE OPTIONS...]: only the program and the files it
# installs are built there: no tests, no benchmarks, and packing does not build
# everything first.
release_configure() {
    local folder=$1
    shift
    local launcher=()
    if command -v ccache >/dev/null; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
        -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "${launcher[@]}" \
        -DCMAKE_CXX_FLAGS="$(release_flags CXXFLAGS) $(release_flags CPPFLAGS)" \
        -DCMAKE_EXE_LINKER_FLAGS="$(release_flags LDFLAGS)" "$@" >/dev/null
}

# cache_value FOLDER NAME: a value of the build folder's CMake cache.
cache_value() {
    sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"
}
