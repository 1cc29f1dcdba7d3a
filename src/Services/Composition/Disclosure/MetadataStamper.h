#pragma once

#include "Platform/Clock.h"
#include "Platform/EnumTable.h"
#include "Platform/Media/MediaMetadata.h"

#include <QList>
#include <QString>

#include <stop_token>

struct RenderJob;

// The descriptive tags of a finished film (title, keyword comment, author, copyright, the
// producing software), built from its render job and the user's metadata settings: a render
// writes them with the film; a film already written can be stamped without re-encoding it. The
// AI disclosure is shown in the picture, not here.
namespace MetadataStamper {

// The user's settings, each stored under "meta." and its name. The five switches count as on
// until a false is stored; the texts are a custom copyright line (empty: automatic) and
// further keywords separated by commas.
enum class Key { title, keywords, author, copyright, software, copyrightText, extraKeywords };

// The film tags an item can be.
enum class Field { title, comment, artist, copyright, encodedBy };

struct Item {
    Field field = Field::title;
    QString value;

    bool operator==(const Item&) const = default;
};

QString settingKey(Key key);

// False only when the setting holds a stored false.
bool isOn(Key key);

// In the order title, keywords, author, copyright, software; items that do not apply, and
// values that are blank once spaces and tabs are trimmed, are left out. Unbranded films never
// carry an author or a copyright. Reads the settings at every call; `clock` gives the year of
// the automatic copyright line.
QList<Item> items(const RenderJob& job, const Clock& clock = *Clock::system());

// The container tags the items are written as, in their order.
QList<ContainerTag> tags(const QList<Item>& items);

// Rewrites the film at `path` with `items` as its tags, through a hidden ".meta-<UUID>.mp4"
// beside it that then replaces it. Nothing is reported: on any failure or a stop the film stays
// as it was, without the new tags, and the temporary is gone. No items: the film is untouched.
// Blocking; run it on a worker.
void stamp(const QString& path, const QList<Item>& items, std::stop_token stop = {});

}  // namespace MetadataStamper

template <>
struct EnumTraits<MetadataStamper::Key> {
    static constexpr EnumEntry<MetadataStamper::Key> entries[] = {
        {MetadataStamper::Key::title, "title", "Title"},
        {MetadataStamper::Key::keywords, "keywords", "Keywords"},
        {MetadataStamper::Key::author, "author", "Author"},
        {MetadataStamper::Key::copyright, "copyright", "Copyright"},
        {MetadataStamper::Key::software, "software", "Software"},
        {MetadataStamper::Key::copyrightText, "copyrightText", "Copyright text"},
        {MetadataStamper::Key::extraKeywords, "extraKeywords", "Extra keywords"},
    };
};

// The stored text is the container tag each field is written as (see MediaMetadata).
template <>
struct EnumTraits<MetadataStamper::Field> {
    static constexpr EnumEntry<MetadataStamper::Field> entries[] = {
        {MetadataStamper::Field::title, "title", "Title"},
        {MetadataStamper::Field::comment, "comment", "Comment"},
        {MetadataStamper::Field::artist, "artist", "Artist"},
        {MetadataStamper::Field::copyright, "copyright", "Copyright"},
        {MetadataStamper::Field::encodedBy, "encoding_tool", "Encoded by"},
    };
};
