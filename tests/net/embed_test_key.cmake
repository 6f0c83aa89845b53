# Writes a header that compiles the throw-away test public key into the update stand-ins.
#   cmake -DPUBLIC_KEY_FILE=<hex file> -DHEADER=<header> -P embed_test_key.cmake
file(READ ${PUBLIC_KEY_FILE} key)
string(STRIP "${key}" key)
file(WRITE ${HEADER} "#pragma once\n\n#define VM_TEST_PUBLIC_KEY \"${key}\"\n")
