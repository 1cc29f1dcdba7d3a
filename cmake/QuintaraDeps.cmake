# Every library of the stack is found here, once, so targets only name them.
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui DBus Widgets Concurrent Svg Multimedia MultimediaWidgets)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET
  libavformat libavcodec libavutil libswscale libswresample libavfilter)
pkg_check_modules(EXIV2 REQUIRED IMPORTED_TARGET exiv2)
pkg_check_modules(LIBHEIF REQUIRED IMPORTED_TARGET libheif)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
# The reader programs' system call filter; linked into them alone.
pkg_check_modules(SECCOMP REQUIRED IMPORTED_TARGET libseccomp)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenCV 4.6 REQUIRED COMPONENTS core imgproc objdetect saliency dnn)
find_package(Qt6Keychain REQUIRED)
find_package(Threads REQUIRED)
