# Debian libraries behind the framework and the native side.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(AVFORMAT REQUIRED IMPORTED_TARGET libavformat libavutil)
pkg_check_modules(ESPEAK REQUIRED IMPORTED_TARGET espeak-ng)
pkg_check_modules(FFI REQUIRED IMPORTED_TARGET libffi)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# A strict XML reader: tests and the loader's fuzzer read what we write with
# it, as other programs would.
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)

# GNUstep: Debian links with --as-needed, which silently drops libraries that
# are reached only through objc_msg_lookup; class lookup then finds nothing.
add_library(gnustep_base INTERFACE)
target_link_options(gnustep_base INTERFACE -Wl,--no-as-needed)
target_link_libraries(gnustep_base INTERFACE gnustep-base objc dl)

add_library(gnustep_gui INTERFACE)
target_link_options(gnustep_gui INTERFACE -Wl,--no-as-needed)
target_link_libraries(gnustep_gui INTERFACE gnustep-gui gnustep-base objc dl)

# Compile options for our few Objective-C sources (gcc's front end, GNU runtime).
add_library(gnustep_objc INTERFACE)
target_compile_options(gnustep_objc INTERFACE
  $<$<COMPILE_LANGUAGE:OBJC>:-fobjc-exceptions -fexceptions -fconstant-string-class=NSConstantString
    -DGNUSTEP -DGNUSTEP_BASE_LIBRARY=1 -DGNU_GUI_LIBRARY=1 -DGNU_RUNTIME=1 -D_NATIVE_OBJC_EXCEPTIONS
    -fno-strict-aliasing -Wall -Wno-import>)
target_include_directories(gnustep_objc SYSTEM INTERFACE /usr/include/GNUstep)

# Xlib: whether a window manager runs, asked before GNUstep's backend starts,
# and the keyboard's state straight from the X server.
find_package(X11 REQUIRED)

# cairo: the surfaces of framework pictures and the image shims' scaling.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
# libjpeg: the image shims' JPEG writer.
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
