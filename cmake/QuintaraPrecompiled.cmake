# Precompiled headers: the Qt and standard headers nearly every file includes, parsed once per
# PCH instead of once per file. Only headers from outside the project go here, so a PCH never
# widens what a layer can see of ours and an edit of our own headers never rebuilds one.
# A target built with the same flags reuses its donor's PCH instead of building its own;
# GCC checks the flags and falls back to the plain headers (warning with -Winvalid-pch) if
# they differ.
set(QUINTARA_PCH_HEADERS
  <algorithm> <chrono> <cmath> <expected> <filesystem> <functional> <limits> <memory> <mutex>
  <optional> <span> <stop_token> <string> <type_traits> <utility> <variant> <vector>
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QImage> <QJsonArray>
  <QJsonDocument> <QJsonObject> <QJsonValue> <QList> <QMap> <QObject> <QSet> <QSize> <QString>
  <QStringList> <QUuid>)
set(QUINTARA_TEST_PCH_HEADERS <gtest/gtest.h> <gmock/gmock.h>)

option(QUINTARA_PCH "Build with precompiled headers" ON)

# quintara_precompile(<target> [HEADERS <extra>...] | REUSE_FROM <donor>)
function(quintara_precompile target)
  if(NOT QUINTARA_PCH)
    return()
  endif()
  cmake_parse_arguments(P "" "REUSE_FROM" "HEADERS" ${ARGN})
  if(P_REUSE_FROM)
    target_precompile_headers(${target} REUSE_FROM ${P_REUSE_FROM})
  else()
    # The layers glob C++ files only, so no C PCH is made from these.
    target_precompile_headers(${target} PRIVATE ${QUINTARA_PCH_HEADERS} ${P_HEADERS})
  endif()
endfunction()
