target_sources(vm_net PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/credentials_prompt.cpp
    ${CMAKE_CURRENT_LIST_DIR}/download.cpp
    ${CMAKE_CURRENT_LIST_DIR}/frm_proxy_auth.cpp
    ${CMAKE_CURRENT_LIST_DIR}/http_client.cpp
    ${CMAKE_CURRENT_LIST_DIR}/link_import.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform_download.cpp
)
