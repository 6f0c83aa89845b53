# One interface target carries the language standard, the warnings and the strict Qt
# defines, so every library and test of the project is compiled the same way.
add_library(vellumark_settings INTERFACE)
target_compile_features(vellumark_settings INTERFACE cxx_std_20)
target_compile_options(vellumark_settings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
    -Wunused -Woverloaded-virtual -Wimplicit-fallthrough
    # GCC 12 reports false overlaps inside std::string at -O2 and above (GCC bug 105329).
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>
    # ...and guesses at uninitialised std::optional contents once it inlines them
    # (core/store/data_files.cpp, tests/support/scripted_prompts.cpp).
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-maybe-uninitialized>
    $<$<BOOL:${VELLUMARK_WARNINGS_AS_ERRORS}>:-Werror>)
target_compile_definitions(vellumark_settings INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT QT_NO_KEYWORDS
    VELLUMARK_VERSION="${PROJECT_VERSION}")
target_include_directories(vellumark_settings INTERFACE ${PROJECT_SOURCE_DIR})

# Flags for the program's own code, its libraries and programs, and not for the test
# programs' code (targets with the VELLUMARK_TEST_CODE property), whose flags come from
# VELLUMARK_TEST_CODE_FLAGS. The test command gives the optimisation this way, so that the
# test code compiles to the same command in its plain and its sanitizer tree and the
# compiler cache builds it once for both.
set(VELLUMARK_CODE_FLAGS "" CACHE STRING "Extra compile flags for the program's own code")
separate_arguments(_code_flags UNIX_COMMAND "${VELLUMARK_CODE_FLAGS}")
set(_program_code "$<NOT:$<BOOL:$<TARGET_PROPERTY:VELLUMARK_TEST_CODE>>>")
target_compile_options(vellumark_settings INTERFACE "$<${_program_code}:${_code_flags}>")

# The linker, for -fuse-ld= (the test command takes mold); empty: the compiler's own. With
# some 25 programs to link per tree, GNU ld's share of a rebuild after one change is large.
set(VELLUMARK_LINKER "" CACHE STRING "Linker to use (mold, lld, gold), empty for the default")
if(VELLUMARK_LINKER)
    add_link_options(-fuse-ld=${VELLUMARK_LINKER})
endif()

if(VELLUMARK_SANITIZE)
    set(_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    # The program's code is instrumented; the test programs' own code, which only drives it,
    # is not (a target says so with the VELLUMARK_TEST_CODE property). Instrumenting the test
    # bodies doubled their compile time and found nothing the instrumented libraries do not.
    target_compile_options(vellumark_settings INTERFACE "$<${_program_code}:${_san}>")
    # Position-dependent programs: an instrumented program carries some 600,000 relocations,
    # and applying them at each start took half the start-up of every test process.
    target_link_options(vellumark_settings INTERFACE ${_san} -no-pie)
endif()

if(VELLUMARK_FUZZ)
    # Coverage for the fuzzer in every library it links, not only in the target itself.
    target_compile_options(vellumark_settings INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    target_link_options(vellumark_settings INTERFACE -fsanitize=address,undefined)
endif()
