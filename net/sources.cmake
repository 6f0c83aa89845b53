target_sources(vm_net PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/credentials_prompt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/credentials_prompt.h
    ${CMAKE_CURRENT_LIST_DIR}/download.cpp
    ${CMAKE_CURRENT_LIST_DIR}/download.h
    ${CMAKE_CURRENT_LIST_DIR}/proxy_auth_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/proxy_auth_window.h
    ${CMAKE_CURRENT_LIST_DIR}/http_client.cpp
    ${CMAKE_CURRENT_LIST_DIR}/http_client.h
    ${CMAKE_CURRENT_LIST_DIR}/link_import.cpp
    ${CMAKE_CURRENT_LIST_DIR}/link_import.h
    ${CMAKE_CURRENT_LIST_DIR}/platform_download.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_download.h
    ${CMAKE_CURRENT_LIST_DIR}/update_check.cpp
    ${CMAKE_CURRENT_LIST_DIR}/update_check.h
    ${CMAKE_CURRENT_LIST_DIR}/update_install.cpp
    ${CMAKE_CURRENT_LIST_DIR}/update_install.h
    ${CMAKE_CURRENT_LIST_DIR}/update_windows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/update_windows.h
)

# The Ed25519 public key (64 hex digits) that update files must be signed with; empty
# refuses every update. The matching secret key stays with whoever signs releases.
set(VELLUMARK_RELEASE_PUBLIC_KEY "" CACHE STRING "Hex Ed25519 public key of signed updates")
if(NOT VELLUMARK_RELEASE_PUBLIC_KEY STREQUAL "" AND
   NOT VELLUMARK_RELEASE_PUBLIC_KEY MATCHES "^[0-9a-fA-F]+$")
    message(FATAL_ERROR "VELLUMARK_RELEASE_PUBLIC_KEY must be hex digits")
endif()
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/update_install.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS "VELLUMARK_RELEASE_PUBLIC_KEY=\"${VELLUMARK_RELEASE_PUBLIC_KEY}\"")
