vm_add_fuzzer(fuzz_update_info fuzz_update_info.cpp)
vm_add_fuzzer(fuzz_unpack fuzz_unpack.cpp)
