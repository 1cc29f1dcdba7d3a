#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

// Catches the addresses handed to the desktop to open, for one scheme, while it lives; nothing
// reaches a real program.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    explicit OpenedUrls(QString scheme = QStringLiteral("file"));
    ~OpenedUrls() override;

    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }

private:
    QString m_scheme;
};
