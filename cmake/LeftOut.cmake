# The files a build leaves out when a library it needs is switched off (the web build has neither SDL,
# its image and text libraries, libpng and the GL loader, nor SQLite), and the browser's own parts that
# a build with the library leaves out. Patterns are regular expressions on paths below the repo root;
# kestrune_library skips the files they match.
set(KESTRUNE_LEFT_OUT "")
if(KESTRUNE_SDL)
  # The desktop reads fonts with SDL2_ttf and plays through SDL; the stb_truetype reading of the
  # metrics and the OpenAL back end are the browser's.
  list(APPEND KESTRUNE_LEFT_OUT "engine/ui/FontMetricsStb\\.cpp" "engine/audio/OpenAlAudioBackend\\.cpp")
else()
  # engine/audio/DeviceAudioBackend.h: the sound device is OpenAL's.
  add_compile_definitions(KESTRUNE_AUDIO_OPENAL=1)
  list(APPEND KESTRUNE_LEFT_OUT
    "engine/audio/SdlAudioBackend\\.cpp"
    "engine/render/(FrameRenderer|PngWriter|ShapeMesher|TextCache|UiPainter)\\.cpp"
    "engine/render/gl/(Gl[A-Za-z]*|ShadowMap)\\.cpp"
    "engine/render/gl/ui/.*\\.cpp"
    "engine/ui/FontMetrics\\.cpp")
endif()
if(NOT KESTRUNE_SQLITE)
  list(APPEND KESTRUNE_LEFT_OUT "engine/storage/StoreFile\\.cpp")
  # The stores then keep their files in a format of their own (engine/storage/FlatStoreFile.h).
  add_compile_definitions(KESTRUNE_STORE_FLAT=1)
endif()
