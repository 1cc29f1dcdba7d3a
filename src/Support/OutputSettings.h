#pragma once

#include "Platform/FileRef.h"

#include <QString>

#include <optional>

// Where finished films and covers go: a folder the user picked, or "Quintara" in the videos
// folder. Every read goes to the settings; nothing is cached.
namespace OutputSettings {

std::optional<FileRef> customFolderRef();
// None removes the setting.
void setCustomFolderRef(const std::optional<FileRef>& ref);

QString baseURL();
bool isCustom();

// True without a custom folder. Otherwise writes and removes an empty probe file in it.
bool customFolderIsWritable();

}  // namespace OutputSettings

// Where archived listings go: a folder the user picked, or "Quintara Libraries" in the videos folder.
namespace LibrarySettings {

std::optional<FileRef> customFolderRef();
void setCustomFolderRef(const std::optional<FileRef>& ref);

QString baseURL();
// baseURL with the home folder shown as "~".
QString displayPath();
bool isCustom();

}  // namespace LibrarySettings
