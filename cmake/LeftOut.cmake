# The files a build leaves out when a library it needs is switched off (the web build has neither SDL,
# its image and text libraries, libpng and the GL loader, nor SQLite). Patterns are regular
# expressions on paths below the repo root; kestrune_library skips the files they match.
set(KESTRUNE_LEFT_OUT "")
if(NOT KESTRUNE_SDL)
  list(APPEND KESTRUNE_LEFT_OUT
    "engine/audio/SdlAudioBackend\\.cpp"
    "engine/render/(FrameRenderer|PngWriter|ShapeMesher|TextCache|UiPainter)\\.cpp"
    "engine/render/gl/(Gl[A-Za-z]*|ShadowMap)\\.cpp"
    "engine/render/gl/ui/.*\\.cpp"
    "engine/ui/FontMetrics\\.cpp")
endif()
if(NOT KESTRUNE_SQLITE)
  list(APPEND KESTRUNE_LEFT_OUT "engine/storage/StoreFile\\.cpp")
endif()
