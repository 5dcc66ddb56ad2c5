# Deployment values: written into deployment.ini at install time and compiled
# in as the fallback for a missing file or key.
set(_tamberlo_deployment_keys
  UpdateServer LaunchToken Publisher SupportContact1 SupportContact2
  ForumAddress OfficialSite DownloadPage DownloadPageShort AddressLookupPage
  WebRadioPage SidePanelLink StatusService QQShareService
  TencentWeiboShareService SinaWeiboShareService SinaWeiboAppKey
  AnonymousFtpPassword)

set(UpdateServer "http://127.0.0.1:8640" CACHE STRING "Base address of the update server")
set(LaunchToken "tamberlo-launch-5c1e" CACHE STRING "First argument the launcher passes to its tools")
set(Publisher "" CACHE STRING "Comma-separated base64 Ed25519 public keys accepted for downloaded programs")
set(SupportContact1 "800100200" CACHE STRING "Messenger account of support contact 1")
set(SupportContact2 "800100300" CACHE STRING "Messenger account of support contact 2")
set(ForumAddress "http://127.0.0.1:8640/forum/" CACHE STRING "Forum address")
set(OfficialSite "http://127.0.0.1:8640/" CACHE STRING "Official site")
set(DownloadPage "http://127.0.0.1:8640/download/" CACHE STRING "Download page")
set(DownloadPageShort "127.0.0.1:8640/download" CACHE STRING "Download page, short form for share texts")
set(AddressLookupPage "http://127.0.0.1:8640/ip/" CACHE STRING "Address-lookup page")
set(WebRadioPage "http://127.0.0.1:8640/radio/" CACHE STRING "Web-radio page of the side panel")
set(SidePanelLink "http://127.0.0.1:8640/forum/" CACHE STRING "Link under the side panel")
set(StatusService "http://127.0.0.1:8640" CACHE STRING "Messenger status-picture service (the program asks its path /pa)")
set(QQShareService "http://127.0.0.1:8640/share/qq" CACHE STRING "QQ share service")
set(TencentWeiboShareService "http://127.0.0.1:8640/share/tweibo" CACHE STRING "Tencent Weibo share service")
set(SinaWeiboShareService "http://127.0.0.1:8640/share/sina" CACHE STRING "Sina Weibo share service")
set(SinaWeiboAppKey "1234567890" CACHE STRING "Sina Weibo share key")
set(AnonymousFtpPassword "tamberlo@example.com" CACHE STRING "Anonymous FTP password")

set(TAMBERLO_DEPLOYMENT_INI "[deployment]\n")
set(TAMBERLO_DEPLOYMENT_DEFAULTS "")
foreach(key IN LISTS _tamberlo_deployment_keys)
  string(APPEND TAMBERLO_DEPLOYMENT_INI "${key}=${${key}}\n")
  string(REPLACE "\\" "\\\\" _v "${${key}}")
  string(REPLACE "\"" "\\\"" _v "${_v}")
  string(APPEND TAMBERLO_DEPLOYMENT_DEFAULTS "    {QStringLiteral(\"${key}\"), QStringLiteral(\"${_v}\")},\n")
endforeach()
file(WRITE ${CMAKE_BINARY_DIR}/deployment.ini.in "${TAMBERLO_DEPLOYMENT_INI}")
configure_file(${CMAKE_BINARY_DIR}/deployment.ini.in ${CMAKE_BINARY_DIR}/deployment.ini COPYONLY)
set(TAMBERLO_DEPLOYMENT_INI_FILE ${CMAKE_BINARY_DIR}/deployment.ini)

# Run-directory layout of an installed build.
set(TAMBERLO_RUNDIR_TOOL "tool")
