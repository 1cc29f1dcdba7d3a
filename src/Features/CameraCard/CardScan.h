#pragma once

#include "Support/CardIngest.h"
#include "Support/ImageLoader.h"

#include <QMap>
#include <QString>

#include <functional>
#include <stop_token>

// One card or folder read for the board: its dated media, earliest first, and the files left
// out. Reading never opens a file for more than its dates.
struct CardScan {
    QString cardName;  // the chosen folder's last component
    QString root;      // the chosen folder, also when its "DCIM" folder was read
    QList<CardIngest::Clip> clips;
    QMap<QString, int> skipped;
    QList<ImageLoader::PassedOver> passedOver;  // the files counted in skipped

    // Files dated so far and files found; called on the reading thread.
    using Progress = std::function<void(int done, int total)>;

    // Reads "DCIM" inside root when there is one, else root itself, subfolders included. A stop
    // ends the reading early with whatever was dated; the caller then throws it away.
    static CardScan read(const QString& root, const Progress& progress = {}, std::stop_token stop = {});

    // Where the folder dialog opens without a card: the first of "/run/media/<user>",
    // "/media/<user>", "/run/media" and "/media" that exists, else the home folder.
    static QString fallbackFolder(const QString& user, const std::function<bool(const QString&)>& exists,
                                  const QString& home);
    static QString fallbackFolder();
};
