#pragma once

#include <QByteArray>

// Whether bytes a provider sent as audio really are: they open as a file with a sound track and
// no picture, and the start of that track decodes. An HTML or JSON page, a truncated file or a
// video fails. The bytes go to a private temporary file for the check, which is removed after.
namespace DecodableAudio {

bool check(const QByteArray& bytes);

}  // namespace DecodableAudio
