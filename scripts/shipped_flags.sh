# Sourced by ./package.sh and ./test.sh: shipped_flags <CPPFLAGS|CXXFLAGS|LDFLAGS> prints
# Debian's hardening flags for what ships. The package is stripped, so no debug information
# is compiled; and without the path maps the compile commands name no folder of the
# checkout, so another clone (the test command's, a CI runner's) takes the same objects
# from the compiler cache.
shipped_flags() {
    DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=-fixfilepath,-fixdebugpath" \
        DEB_CXXFLAGS_MAINT_STRIP=-g dpkg-buildflags --get "$1"
}
